#include "platform/ui.hpp"

#include <algorithm>

#include "platform/screen.hpp"
#include "platform/world.hpp"

namespace orrery {

ScreenRect UIElement::Rect() const {
    auto w = static_cast<float>(Screen::width);
    auto h = static_cast<float>(Screen::height);
    float ratio = Screen::pixelRatio;
    Vector2 base{0.0f};
    Vector2 extent = size * ratio;
    switch (anchor) {
        case Anchor::BottomLeft:
            base = {0, 0};
            break;
        case Anchor::Bottom:
            base = {w / 2, 0};
            break;
        case Anchor::BottomRight:
            base = {w, 0};
            break;
        case Anchor::Left:
            base = {0, h / 2};
            break;
        case Anchor::Center:
            base = {w / 2, h / 2};
            break;
        case Anchor::Right:
            base = {w, h / 2};
            break;
        case Anchor::TopLeft:
            base = {0, h};
            break;
        case Anchor::Top:
            base = {w / 2, h};
            break;
        case Anchor::TopRight:
            base = {w, h};
            break;
        case Anchor::BottomStretch:
            base = {w / 2, 0};
            extent.x = w;
            break;
    }
    Vector2 centre = base + offset * ratio;
    return {centre.x - extent.x / 2, centre.y - extent.y / 2, extent.x, extent.y};
}

std::vector<UIElement*> UI::RaycastAll(Vector2 screenPosition) {
    std::vector<UIElement*> hits;
    for (UIElement* element : World::Current().registries().interface) {
        if (!element->raycastTarget || !element->enabled) continue;
        if (!element->gameObject().activeInHierarchy()) continue;
        if (element->IsDestroyPending()) continue;
        if (element->Rect().Contains(screenPosition)) hits.push_back(element);
    }
    // Later elements are drawn over earlier ones.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Button* UI::ButtonAt(Vector2 screenPosition) {
    std::vector<UIElement*> hits = RaycastAll(screenPosition);
    if (hits.empty()) return nullptr;
    for (Transform* t = &hits.front()->transform(); t; t = t->parent()) {
        auto* button = t->gameObject().GetComponent<Button>();
        if (button) return button->enabled ? button : nullptr;
    }
    return nullptr;
}

}  // namespace orrery
