/*
 * Turns the live interface into a flat list of what is shown. ShownInterface walks the world's
 * registry of elements, Describe sorts each into a kind or drops it, and AddDock appends the
 * dock's items, which are scene objects and take their rectangles from the dock's layout.
 */
#include "scenes/interface_report.hpp"

#include "bodies/dock_layout.hpp"
#include "bodies/drag_object.hpp"
#include "platform/text_layout.hpp"

namespace orrery {

namespace {

bool IsShown(const UIElement& element) {
    return World::IsLive(element) && element.enabled;
}

// The nearest object above that carries a shown button or panel.
std::string ContainerOf(const SceneObject& object) {
    // Starts at the parent, so an element is never reported as lying on itself. Panels and buttons
    // that are hidden are passed over in favour of one further up.
    for (Transform* up = object.transform.parent(); up; up = up->parent()) {
        for (auto* element : {static_cast<UIElement*>(up->gameObject().GetComponent<Image>()),
                              static_cast<UIElement*>(up->gameObject().GetComponent<Button>())}) {
            if (element && IsShown(*element)) return up->gameObject().name;
        }
    }
    return "";
}

std::optional<ShownElement> Describe(UIElement& element) {
    SceneObject& object = element.gameObject();
    ShownElement shown{object.name, "panel", element.Rect(), std::nullopt, 0, ContainerOf(object)};
    if (auto* text = dynamic_cast<Text*>(&element)) {
        // A text with nothing written in it is left out, as it shows nothing.
        if (text->text.empty()) return std::nullopt;
        TextLines lines = LaidOutLines(*text);
        shown.kind = "text";
        shown.lines = LinesRect(lines, shown.rect, text->align);
        shown.widestLine = lines.widest();
    } else if (dynamic_cast<Image*>(&element)) {
        // A button drawn with an image has two elements on one object; the image is reported as
        // the button and the Button itself is dropped below, so it is listed once.
        if (object.GetComponent<Button>()) shown.kind = "button";
    } else if (dynamic_cast<Button*>(&element)) {
        if (object.GetComponent<Image>()) return std::nullopt;  // the image stands for it
        shown.kind = "button";
    }
    return shown;
}

void AddDock(World& world, std::vector<ShownElement>& shown) {
    for (DockLayout* layout : world.FindAll<DockLayout>()) {
        if (!layout->gameObject().activeInHierarchy()) continue;
        std::string strip = layout->strip ? layout->strip->gameObject().name : "";
        std::size_t slot = 0;
        for (Transform* child : layout->transform().children()) {
            // Slots are matched by counting draggable children only, so any other child does not
            // shift the items after it. Items beyond the last slot have no rectangle and end the
            // list.
            if (!child->gameObject().GetComponent<DragObject>()) continue;
            if (slot >= layout->slots().size()) break;
            shown.push_back({child->gameObject().name, "dock item", layout->slots()[slot++],
                             std::nullopt, 0, strip});
        }
    }
}

}  // namespace

std::vector<ShownElement> ShownInterface(World& world) {
    std::vector<ShownElement> shown;
    for (UIElement* element : world.registries().interface) {
        if (!IsShown(*element)) continue;
        if (std::optional<ShownElement> described = Describe(*element))
            shown.push_back(std::move(*described));
    }
    AddDock(world, shown);
    return shown;
}

}  // namespace orrery
