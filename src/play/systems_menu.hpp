#pragma once
// The Systems list: a shipped or saved system chosen there starts the play scene with it, as
// Start does, so that it counts as a game.
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/system_catalogue.hpp"
#include "platform/controls.hpp"
#include "platform/ui.hpp"

namespace orrery {

// The system the next play scene starts with, put there as the scene loads.
struct ChosenSystem {
    static inline std::optional<SystemState> next;
};

// Put into a play scene built while a system is chosen: gives the scene that system once
// every part of the scene is awake, before any starts.
class ChosenSystemStart : public ComponentOf<ChosenSystemStart> {
  public:
    void Awake() override;
};

class SystemsMenu : public ComponentOf<SystemsMenu, ControlTarget> {
  public:
    std::vector<SystemEntry> entries;
    Ref<Text> statusText;

    void Update() override;
    bool CallControl(std::string_view action) override;
    void Back();
    // Starts the entry at that place of the list; a line on the status text when it cannot.
    void Choose(std::size_t index);

    // The action of the button for the entry at that place.
    static std::string ChooseAction(std::size_t index);
};

}  // namespace orrery
