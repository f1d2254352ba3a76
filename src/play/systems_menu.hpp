#pragma once
// The Systems list: a shipped or saved system chosen there starts the play scene with it, as
// Start does, so that it counts as a game. The list is shown a page at a time; saved systems
// join it as the folder is read, a bounded step each frame.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/system_catalogue.hpp"
#include "platform/controls.hpp"
#include "platform/picture.hpp"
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

// One card of the page: a button with the system's picture and its caption, and where the
// page can share systems, a button that copies its link.
struct SystemSlot {
    Ref<SceneObject> card;
    Ref<Image> picture;
    Ref<Text> caption;
    Ref<SceneObject> link;
};

class SystemsMenu : public ComponentOf<SystemsMenu, ControlTarget> {
  public:
    static constexpr std::size_t kSlots = 12;  // cards on a page at most

    std::vector<SystemEntry> entries;  // the shipped ones, then the saved ones once listed
    // Shared, not copied, by a copy of the menu: a scan holds an open folder.
    std::shared_ptr<SavedSystemScan> scan;
    std::vector<SystemSlot> slots;
    Ref<Text> statusText;
    Ref<Text> pageText;
    Ref<SceneObject> newerButton, olderButton;
    std::size_t page = 0;
    std::size_t pageSize = 1;  // set by the layout for the screen

    // Where set (the web page), each card offers its system as a link, handed the system's
    // title and scenario text.
    static inline std::function<void(const std::string& title, const std::string& text)> onCopyLink;
    // A line told between frames (the page's, once it knows what became of a copy).
    static inline std::string toldLine;

    void Start() override;
    void Update() override;
    bool CallControl(std::string_view action) override;
    void Back();
    // Starts the entry at that place of the list; a line on the status text when it cannot.
    void Choose(std::size_t index);
    void CopyLink(std::size_t index);
    void TurnPage(int by);
    std::size_t pageCount() const;
    // Fills the cards from the entries of the current page.
    void ShowPage();

    // The actions of the card at that place of the page.
    static std::string ChooseAction(std::size_t slot);
    static std::string LinkAction(std::size_t slot);

  private:
    void Tell(std::string line);
    PictureRef PictureFor(std::size_t index);
    std::vector<PictureRef> pictures_;  // decoded as their cards are first shown
    std::size_t shownSaved_ = 0;
    std::size_t readShown_ = 0;
};

}  // namespace orrery
