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

bool Credits::CallControl(std::string_view action) {
    if (action != "Back") return false;
    Back();
    return true;
}

void Assets::Start() {
    world().LoadScene("main");
}

}  // namespace orrery
