#include "scenes/menu_content.hpp"

#include "platform/rendering.hpp"
#include "visuals/camera_script.hpp"

namespace orrery {

namespace {
constexpr Vector2 kButtonSize{220, 52};
constexpr Color kButtonColor{0.15f, 0.2f, 0.35f, 0.85f};
}  // namespace

SceneObject* MakeMenuCamera(World& world) {
    SceneObject* camera = world.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.localPosition = {0, 0, -kCameraDistance};
    camera->AddComponent<Camera>()->background = {0.01f, 0.01f, 0.04f, 1};
    return camera;
}

Text* MakeText(World& world, const std::string& name, Anchor anchor, Vector2 offset,
               std::string text, Vector2 size, float fontSize, Transform* parent) {
    SceneObject* object = world.CreateObject(name, parent);
    auto* label = object->AddComponent<Text>();
    label->anchor = anchor;
    label->offset = offset;
    label->size = size;
    label->fontSize = fontSize;
    label->text = std::move(text);
    return label;
}

Button* AddButton(SceneObject& object, const std::string& action, Anchor anchor, Vector2 offset,
                  Vector2 size) {
    auto* button = object.AddComponent<Button>();
    button->action = action;
    button->anchor = anchor;
    button->offset = offset;
    button->size = size;
    button->color = kButtonColor;
    return button;
}

Text* MakeMenuText(World& world, const std::string& name, Anchor anchor, Vector2 offset,
                   std::string text, float fontSize, Transform* parent) {
    return MakeText(world, name, anchor, offset, std::move(text), {640, fontSize * 1.5f}, fontSize,
                    parent);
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
    Button* button = AddButton(*object, action, Anchor::Center, offset, kButtonSize);
    if (!caption.empty()) {
        MakeMenuText(world, name + " Text", Anchor::Center, offset, caption, 26,
                     &object->transform);
    }
    return button;
}

}  // namespace orrery
