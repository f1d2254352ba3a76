/*
 * Lists the controls a player can use now, as data, as text, or to be pressed. ShownControls puts
 * the focusable buttons first and the dock's items after them, each with a readable label. An
 * entry with a button can go to Press; a dock entry carries an empty button and the key that picks
 * it, and ControlsText tells the two apart by that.
 */
#include "play/shown_controls.hpp"

#include "platform/keyboard_focus.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"

namespace orrery {

namespace {

// The keys that pick the dock's items, in dock order.
constexpr const char* kPickKeyNames[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-"};

// A button says what its caption says, shown or not (a narrow screen shows the icon alone).
std::string LabelOf(const Button& button) {
    if (!button.label.empty()) return button.label;
    // The first direct child with a non-empty caption wins, then the button's own text, then the
    // object's name, so an icon button still gets a label.
    for (const Transform* child : button.transform().children()) {
        const auto* caption = child->gameObject().GetComponent<Text>();
        if (caption && !caption->text.empty()) return caption->text;
    }
    if (const auto* own = button.gameObject().GetComponent<Text>(); own && !own->text.empty())
        return own->text;
    return button.gameObject().name;
}

std::string LabelOf(const DockItem& item) {
    const auto* body = item.gameObject().GetComponent<Planet>();
    if (body && !body->title.empty()) return body->title;
    if (item.gameObject().name == "Belt") return "Asteroid belt";
    if (item.gameObject().name == "Cluster") return "Star cluster";
    return item.gameObject().name;
}

void AddDockItems(const World& world, std::vector<ShownControl>& controls) {
    SceneObject* scripts = world.Find("Scripts");
    const GameScript* game = scripts ? scripts->GetComponent<GameScript>() : nullptr;
    if (!game || GameScript::camMode) return;
    // The key follows the slot, not the count of items listed: if the second slot is empty, the
    // third still shows 3. Items past the eleventh have no key and are left out.
    for (std::size_t i = 0; i < game->dockObjects.size() && i < std::size(kPickKeyNames); ++i) {
        const DockItem* item = game->dockObjects[i].get();
        if (item && World::IsLive(*item))
            controls.push_back({LabelOf(*item), Ref<Button>(), kPickKeyNames[i]});
    }
}

}  // namespace

std::vector<ShownControl> ShownControls(const World& world) {
    std::vector<ShownControl> controls;
    for (Button* button : FocusableButtons(world))
        controls.push_back({LabelOf(*button), Ref<Button>(button), ""});
    AddDockItems(world, controls);
    return controls;
}

std::string ControlsText(const std::vector<ShownControl>& controls) {
    std::string text;
    for (const ShownControl& c : controls) {
        // Fields are split by tabs, one control a line: a belt in the ninth slot gives dock,
        // Asteroid belt, 9.
        text += c.button ? "button\t" + c.label : "dock\t" + c.label + "\t" + c.key;
        text += '\n';
    }
    return text;
}

// The list may be older than the scene, so the button is checked again for being live. Dock
// entries have no button and give false.
bool Press(const ShownControl& control) {
    Button* button = control.button.get();
    if (!button || !World::IsLive(*button) || !button->onClick) return false;
    button->onClick();
    return true;
}

}  // namespace orrery
