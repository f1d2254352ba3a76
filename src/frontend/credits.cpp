#include "frontend/credits.hpp"

#include "frontend/scene_flow.hpp"
#include "platform/input.hpp"
#include "platform/world.hpp"
#include "simulation/globals.hpp"

namespace orrery {

void Credits::Update() {
    if (Input::GetKeyDown(Key::Escape)) Back();
}

void Credits::Back() {
    world().LoadScene(IntroSceneFor(Globals::version));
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
