// The Systems list: the shipped systems and the player's saved ones, each a button that starts
// a game with it, and a way back to the menu.
#include "frontend/system_saver.hpp"
#include "play/systems_menu.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/interface_layout.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

namespace {

constexpr Vector2 kEntrySize{440, 52};
constexpr float kRowStep = 60;

std::string Caption(const SystemEntry& entry) {
    if (entry.detail.empty()) return entry.title;
    if (!entry.readable) return entry.detail;
    return entry.title + " - " + entry.detail;
}

Button* MakeEntry(World& world, SystemsMenu& menu, std::size_t index, Vector2 offset,
                  Transform* parent) {
    const SystemEntry& entry = menu.entries[index];
    SceneObject* object = world.CreateObject("System " + std::to_string(index), parent);
    auto* image = object->AddComponent<Image>();
    image->offset = offset;
    image->size = kEntrySize;
    image->color = {0.15f, 0.2f, 0.35f, 0.85f};
    Button* button =
        AddButton(*object, SystemsMenu::ChooseAction(index), Anchor::Center, offset, kEntrySize);
    MakeText(world, "System Text " + std::to_string(index), Anchor::Center, offset, Caption(entry),
             {kEntrySize.x - 60, 36}, 22, &object->transform);
    BindControl(*button, menu);
    return button;
}

}  // namespace

void BuildSystemsScene(World& world) {
    MakeMenuCamera(world);
    SceneObject* content = world.CreateObject("Content");
    Transform* parent = &content->transform;
    auto* menu = world.CreateObject("Systems")->AddComponent<SystemsMenu>();
    menu->entries = SystemCatalogue::List(SystemSaver::FolderPath());
    std::vector<Ref<SceneObject>> column;
    auto entry = [&column](UIElement* element) { column.emplace_back(&element->gameObject()); };
    entry(MakeMenuText(world, "Title", Anchor::Top, {0, -60}, "Systems", 48, parent));
    std::size_t rows = (menu->entries.size() + 1) / 2;
    float top = kRowStep * static_cast<float>(rows) / 2;
    for (std::size_t i = 0; i < menu->entries.size(); ++i) {
        float x = i % 2 == 0 ? -kEntrySize.x / 2 - 8 : kEntrySize.x / 2 + 8;
        float y = top - kRowStep * static_cast<float>(i / 2);
        entry(MakeEntry(world, *menu, i, {x, y}, parent));
    }
    if (menu->entries.empty()) {
        entry(MakeMenuText(world, "Empty Text", Anchor::Center, {0, 0}, "No systems to show", 26,
                           parent));
    }
    Text* status = MakeMenuText(world, "Status Text", Anchor::Bottom, {0, 110}, "", 20, parent);
    menu->statusText = status;
    entry(status);
    Button* back = MakeMenuButton(world, "Back Button", "Back", {0, top - kRowStep * rows - 20},
                                  "Back", "", parent);
    BindControl(*back, *menu);
    entry(back);
    menu->gameObject().AddComponent<ColumnLayout>()->entries = std::move(column);
}

}  // namespace orrery
