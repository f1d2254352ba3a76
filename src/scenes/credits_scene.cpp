// The credits, with a way back to the menu.
#include "frontend/credits.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/interface_layout.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

void BuildCreditsScene(World& world) {
    MakeMenuCamera(world);
    SceneObject* content = world.CreateObject("Content");
    Transform* parent = &content->transform;
    std::vector<Ref<SceneObject>> column;
    auto entry = [&column](UIElement* element) { column.emplace_back(&element->gameObject()); };
    entry(MakeMenuText(world, "Title", Anchor::Top, {0, -80}, "Orrery", 56, parent));
    entry(MakeMenuText(world, "Credits Text", Anchor::Center, {0, 60},
                       "Design and code: the Orrery developers", 28, parent));
    entry(
        MakeMenuText(world, "Font Text", Anchor::Center, {0, 10}, "Font: DejaVu Sans", 24, parent));
    entry(MakeMenuText(world, "Physics Text", Anchor::Center, {0, -30},
                       "Every planet pulls every body; masses in Earth masses", 24, parent));
    auto* credits = world.CreateObject("Credits")->AddComponent<Credits>();
    Button* back = MakeMenuButton(world, "Back Button", "Back", {0, -140}, "Back", "", parent);
    BindControl(*back, *credits);
    entry(back);
    credits->gameObject().AddComponent<ColumnLayout>()->entries = std::move(column);
}

}  // namespace orrery
