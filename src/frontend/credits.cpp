#include "frontend/credits.hpp"

#include "platform/input.hpp"
#include "platform/world.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

void Credits::Update() {
    if (Input::GetKeyDown(Key::Escape)) Back();
}

void Credits::Back() {
    world().LoadScene(CurrentPlatform().introScene);
}

namespace {
constexpr ControlBinding<Credits> kCreditsControls[] = {{"Back", &Credits::Back}};
}  // namespace

bool Credits::CallControl(std::string_view action) {
    return CallBinding(*this, kCreditsControls, action);
}

void Assets::Start() {
    world().LoadScene("main");
}

}  // namespace orrery
