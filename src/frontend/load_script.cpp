#include "frontend/load_script.hpp"

#include "platform/input.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "simulation/play_statistics.hpp"

namespace orrery {

void LoadScript::Awake() {
    world().DontDestroyOnLoad(&gameObject());
}

void LoadScript::Start() {
    world().LoadScene("attract");
}

void LoadScript::Update() {
    if (Input::touchCount() > 0) curTime = 0;
    // Only the press counts: a button held down is not someone at the kiosk.
    if (Input::GetMouseButtonDown(0)) curTime = 0;
    // Someone playing with the keys alone is at the kiosk too.
    if (Input::AnyKeyPressed()) curTime = 0;
    curTime += Time::deltaTime;
    if (curTime >= static_cast<float>(toLength)) {
        if (world().activeScene() != "attract") {
            PlayStatistics::needsSession = true;
            world().LoadScene("attract");
        }
        curTime = 0;
    }
}

}  // namespace orrery
