// What the page offers a screen reader: the lines the game tells, handed to the page's live
// region, and the controls on the screen, listed by name for the page to mirror and pressed by
// their place in that list.
#include "app/web/page_access.hpp"

#include <emscripten.h>

#include <string>
#include <vector>

#include "play/announcements.hpp"
#include "play/shown_controls.hpp"

namespace {

orrery::World* shownWorld = nullptr;
std::string controlsText;  // kept for the page to read after the call returns

}  // namespace

namespace orrery::web {

void ConnectPageAccess(World& world) {
    shownWorld = &world;
    Announcer::onLine = [](const std::string& line) {
        EM_ASM(
            {
                if (window.OrreryAccess) window.OrreryAccess.Announce(UTF8ToString($0));
            },
            line.c_str());
    };
}

}  // namespace orrery::web

extern "C" {

// The controls on the screen, one a line (see ControlsText).
EMSCRIPTEN_KEEPALIVE const char* orrery_controls() {
    controlsText = shownWorld ? orrery::ControlsText(orrery::ShownControls(*shownWorld)) : "";
    return controlsText.c_str();
}

// Presses the button at that place in the list just read; 0 when it is gone or not a button.
EMSCRIPTEN_KEEPALIVE int orrery_press(int index) {
    if (!shownWorld || index < 0) return 0;
    std::vector<orrery::ShownControl> controls = orrery::ShownControls(*shownWorld);
    if (static_cast<std::size_t>(index) >= controls.size()) return 0;
    return orrery::Press(controls[static_cast<std::size_t>(index)]) ? 1 : 0;
}
}
