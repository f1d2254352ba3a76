#pragma once
// Pieces the scenes share: a camera, text labels and buttons.
#include <string>

#include "platform/controls.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {

// A camera tagged "MainCamera" at z = -15, looking at the plane z = 0.
SceneObject* MakeMenuCamera(World& world);

// A label whose box is `size` pixels.
Text* MakeText(World& world, const std::string& name, Anchor anchor, Vector2 offset,
               std::string text, Vector2 size, float fontSize, Transform* parent = nullptr);
// The button of a control named by its action, in the scenes' button colour.
Button* AddButton(SceneObject& object, const std::string& action, Anchor anchor, Vector2 offset,
                  Vector2 size);

// A menu's label, its box sized to the font.
Text* MakeMenuText(World& world, const std::string& name, Anchor anchor, Vector2 offset,
                   std::string text, float fontSize, Transform* parent = nullptr);

// A button bound to a named operation, with an image that can change and a caption.
Button* MakeMenuButton(World& world, const std::string& name, const std::string& action,
                       Vector2 offset, const std::string& caption, const std::string& sprite,
                       Transform* parent = nullptr);

}  // namespace orrery
