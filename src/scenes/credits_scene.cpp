// The credits, with a way back to the menu.
#include "frontend/credits.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

void BuildCreditsScene(World& world) {
    MakeMenuCamera(world);
    SceneObject* content = world.CreateObject("Content");
    MakeMenuText(world, "Title", Anchor::Top, {0, -80}, "Orrery", 56, &content->transform);
    MakeMenuText(world, "Credits Text", Anchor::Center, {0, 60},
                 "Design and code: the Orrery developers", 28, &content->transform);
    MakeMenuText(world, "Font Text", Anchor::Center, {0, 10}, "Font: DejaVu Sans", 24,
                 &content->transform);
    MakeMenuText(world, "Physics Text", Anchor::Center, {0, -30},
                 "Every planet pulls every body; masses in Earth masses", 24, &content->transform);
    auto* credits = world.CreateObject("Credits")->AddComponent<Credits>();
    BindControl(
        *MakeMenuButton(world, "Back Button", "Back", {0, -140}, "Back", "", &content->transform),
        *credits);
}

}  // namespace orrery
