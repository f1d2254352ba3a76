#include "app/web/system_links.hpp"

#include <emscripten.h>

#include "play/systems_menu.hpp"

// The page tells the list what became of a copy, in the list's own status line.
extern "C" EMSCRIPTEN_KEEPALIVE void orrery_tell_systems(const char* line) {
    orrery::SystemsMenu::toldLine = line ? line : "";
}

namespace orrery::web {

void OfferSystemLinks() {
    SystemsMenu::onCopyLink = [](const std::string& title, const std::string& text) {
        EM_ASM(
            {
                if (Module.orreryCopyLink)
                    Module.orreryCopyLink(UTF8ToString($0), UTF8ToString($1, $2));
            },
            title.c_str(), text.c_str(), text.size());
    };
}

}  // namespace orrery::web
