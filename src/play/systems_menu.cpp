/*
 * Runs a paged list of systems, where a card's place plus the first index of the page gives the
 * entry it stands for. Update advances the scan of saved systems and copies its finds into the
 * entries, and ShowPage redraws the cards from them. Presses arrive in CallControl as text
 * actions. A chosen system is left in a static slot before the game is started, and
 * ChosenSystemStart takes it from there as the play scene awakes.
 */
#include "play/systems_menu.hpp"

#include <algorithm>
#include <charconv>

#include "frontend/intro.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/scene_object.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "play/saved_system.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {
constexpr std::string_view kChoosePrefix = "ChooseSystem ";
constexpr std::string_view kLinkPrefix = "CopySystemLink ";
constexpr Color kNoPictureColor{0.05f, 0.06f, 0.12f, 1};

// The digits must fill the rest of the action: "ChooseSystem 3" gives 3, while no digits, "3x" or
// a number too large for the type give nothing.
std::optional<std::size_t> NumberAfter(std::string_view action, std::string_view prefix) {
    if (!action.starts_with(prefix)) return std::nullopt;
    std::string_view number = action.substr(prefix.size());
    std::size_t value = 0;
    auto [rest, status] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (status != std::errc() || rest != number.data() + number.size()) return std::nullopt;
    return value;
}

std::string Caption(const SystemEntry& entry) {
    if (!entry.readable) return entry.title + "\n" + entry.detail;
    if (entry.detail.empty()) return entry.title + "\n...";
    return entry.title + "\n" + entry.detail;
}

}  // namespace

void ChosenSystemStart::Awake() {
    // Taken out of the static as it is read, so that a later play scene does not start with the
    // same system; it is used up even when no game script is found.
    std::optional<SystemState> system = std::exchange(ChosenSystem::next, std::nullopt);
    SceneObject* scripts = world().Find("Scripts");
    GameScript* game = scripts ? scripts->GetComponent<GameScript>() : nullptr;
    if (system && game) StartSystem(world(), *game, *system);
}

std::string SystemsMenu::ChooseAction(std::size_t slot) {
    return std::string(kChoosePrefix) + std::to_string(slot);
}

std::string SystemsMenu::LinkAction(std::size_t slot) {
    return std::string(kLinkPrefix) + std::to_string(slot);
}

void SystemsMenu::Start() {
    toldLine.clear();
    if (scan && !scan->done() && statusText) statusText->text = "Looking for saved systems";
    ShowPage();
}

void SystemsMenu::Update() {
    if (Input::GetKeyDown(Key::Escape)) return Back();
    // Emptied as it is told, so that it is written once and does not cover later status lines.
    if (!toldLine.empty()) Tell(std::exchange(toldLine, ""));
    if (!scan || scan->done()) return;
    // One bounded step a frame, the cards in view read first.
    std::size_t shipped = entries.size() - shownSaved_;
    std::size_t first = page * pageSize;
    // The scan counts saved systems alone, so the shipped ones ahead of them are taken off: with 5
    // shipped, the second page of 12 starts at entry 12 and asks for saved system 7.
    scan->Step(first > shipped ? first - shipped : 0);
    bool changed = false;
    // Appended once and in the scan's order, so that entry shipped + i stays the scan's entry i;
    // the copying below relies on it.
    if (scan->listed() && shownSaved_ == 0 && !scan->entries().empty()) {
        entries.insert(entries.end(), scan->entries().begin(), scan->entries().end());
        shownSaved_ = scan->entries().size();
        changed = true;
    }
    std::size_t read = 0;
    for (std::size_t i = 0; i < shownSaved_; ++i) {
        const SystemEntry& found = scan->entries()[i];
        if (found.read && !entries[shipped + i].read) {
            entries[shipped + i] = found;
            changed = true;
        }
        read += found.read ? 1 : 0;
    }
    // Clears its own line alone, so that a failure told meanwhile stays readable.
    if (scan->done() && statusText && statusText->text == "Looking for saved systems")
        statusText->text = "";
    if (changed || read != readShown_) ShowPage();
    readShown_ = read;
}

void SystemsMenu::Back() {
    world().LoadScene(CurrentPlatform().introScene);
}

void SystemsMenu::Tell(std::string line) {
    if (statusText) statusText->text = std::move(line);
}

// Rounds up: 25 entries at 12 a page make (25 + 11) / 12 = 3 pages. An empty list still has one
// page, which keeps the unsigned pageCount() - 1 from wrapping round.
std::size_t SystemsMenu::pageCount() const {
    std::size_t size = std::max<std::size_t>(1, pageSize);
    return std::max<std::size_t>(1, (entries.size() + size - 1) / size);
}

void SystemsMenu::TurnPage(int by) {
    std::size_t last = pageCount() - 1;
    if (by < 0) page = page > 0 ? page - 1 : 0;
    if (by > 0) page = std::min(last, page + 1);
    ShowPage();
}

// The cache runs parallel to the entries; since saved systems join at the end, an index keeps its
// picture. The result is empty when the entry has no picture or it cannot be decoded.
PictureRef SystemsMenu::PictureFor(std::size_t index) {
    if (pictures_.size() < entries.size()) pictures_.resize(entries.size());
    const SystemEntry& entry = entries[index];
    if (!pictures_[index] && !entry.picture.empty()) {
        std::string error;
        pictures_[index] = DecodePicture(entry.picture, error);
        if (!pictures_[index]) Log::Warning("No picture of " + entry.title + ": " + error);
    }
    return pictures_[index];
}

void SystemsMenu::ShowPage() {
    // The page size is settled before the page, since the page count depends on it: with 25
    // entries, going from 5 to 12 a page brings page index 4 back to 2.
    pageSize = std::clamp<std::size_t>(pageSize, 1, std::max<std::size_t>(1, slots.size()));
    page = std::min(page, pageCount() - 1);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        std::size_t index = page * pageSize + k;
        const SystemSlot& slot = slots[k];
        bool shown = k < pageSize && index < entries.size();
        if (slot.card) slot.card->SetActive(shown);
        if (!shown) continue;
        if (slot.caption) slot.caption->text = Caption(entries[index]);
        if (auto* button = slot.card->GetComponent<Button>())
            button->label =
                entries[index].title + ", " +
                (entries[index].detail.empty() ? "not read yet" : entries[index].detail);
        if (auto* button = slot.link ? slot.link->GetComponent<Button>() : nullptr)
            button->label = "Copy the link to " + entries[index].title;
        if (slot.picture) {
            // A saved system has no picture of its own: the save control's sign stands for it.
            slot.picture->picture = PictureFor(index);
            slot.picture->sprite = slot.picture->picture ? "" : "save";
            slot.picture->color = slot.picture->picture ? Color{0, 0, 0, 0} : kNoPictureColor;
        }
        if (slot.link)
            slot.link->SetActive(static_cast<bool>(onCopyLink) && entries[index].readable);
    }
    if (pageText) {
        pageText->text =
            pageCount() > 1 ? std::to_string(page + 1) + " / " + std::to_string(pageCount()) : "";
    }
    if (newerButton) newerButton->SetActive(pageCount() > 1);
    if (olderButton) olderButton->SetActive(pageCount() > 1);
}

void SystemsMenu::Choose(std::size_t index) {
    if (index >= entries.size()) return;
    std::string error;
    std::optional<SystemState> system = SystemCatalogue::Load(entries[index], error);
    if (!system) {
        std::string line = "Cannot start " + entries[index].title + ": " + error;
        Log::Warning(line);
        Tell(line);
        return;
    }
    // Set only once the system has loaded, so a failure leaves the menu open, and before the game
    // is started, as the play scene reads it while awaking.
    ChosenSystem::next = std::move(system);
    StartCountedGame(world());
}

void SystemsMenu::CopyLink(std::size_t index) {
    if (index >= entries.size() || !onCopyLink) return;
    std::string error;
    std::optional<std::string> text = SystemCatalogue::TextOf(entries[index], error);
    if (!text) return Tell("Cannot share " + entries[index].title + ": " + error);
    Tell("Copying the link to " + entries[index].title);
    onCopyLink(entries[index].title, *text);
}

// True means that the action was recognised, even if the choice then failed. The number is a
// card's place: on the third page of 12, "ChooseSystem 3" is entry 2 * 12 + 3 = 27. Choose and
// CopyLink ignore places past the end.
bool SystemsMenu::CallControl(std::string_view action) {
    if (action == "Back") {
        Back();
        return true;
    }
    if (action == "NewerSystems" || action == "OlderSystems") {
        TurnPage(action == "NewerSystems" ? -1 : 1);
        return true;
    }
    if (auto slot = NumberAfter(action, kChoosePrefix)) {
        Choose(page * pageSize + *slot);
        return true;
    }
    if (auto slot = NumberAfter(action, kLinkPrefix)) {
        CopyLink(page * pageSize + *slot);
        return true;
    }
    return false;
}

}  // namespace orrery
