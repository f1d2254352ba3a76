#include "scenes/menu_content.hpp"

#include "platform/rendering.hpp"

namespace orrery {

namespace {
constexpr Vector2 kButtonSize{220, 52};
constexpr Color kButtonColor{0.15f, 0.2f, 0.35f, 0.85f};
}  // namespace

SceneObject* MakeMenuCamera(World& world) {
    SceneObject* camera = world.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.localPosition = {0, 0, -15};
    camera->AddComponent<Camera>()->background = {0.01f, 0.01f, 0.04f, 1};
    return camera;
}

Text* MakeMenuText(World& world, const std::string& name, Anchor anchor, Vector2 offset,
                   std::string text, float fontSize, Transform* parent) {
    SceneObject* object = world.CreateObject(name, parent);
    auto* label = object->AddComponent<Text>();
    label->anchor = anchor;
    label->offset = offset;
    label->size = {640, fontSize * 1.5f};
    label->fontSize = fontSize;
    label->text = std::move(text);
    return label;
}

Button* MakeMenuButton(World& world, const std::string& name, const std::string& action,
                       Vector2 offset, const std::string& caption, const std::string& sprite,
                       Transform* parent) {
    SceneObject* object = world.CreateObject(name, parent);
    auto* image = object->AddComponent<Image>();
    image->offset = offset;
    image->size = kButtonSize;
    image->color = kButtonColor;
    image->sprite = sprite;
    auto* button = object->AddComponent<Button>();
    button->action = action;
    button->offset = offset;
    button->size = kButtonSize;
    button->color = kButtonColor;
    if (!caption.empty()) {
        MakeMenuText(world, name + " Text", Anchor::Center, offset, caption, 26,
                     &object->transform);
    }
    return button;
}

}  // namespace orrery
