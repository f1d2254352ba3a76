// The Systems list: the shipped systems and the player's saved ones, a page of cards at a time,
// each a button with the system's picture that starts a game with it, and a way back to the
// menu. The page holds as many cards as the screen has room for.
#include <algorithm>

#include "frontend/system_saver.hpp"
#include "platform/screen.hpp"
#include "play/systems_menu.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/interface_layout.hpp"
#include "scenes/menu_content.hpp"

namespace orrery {

namespace {

// A picture is as tall as the card inside its insets and 16:9 wide: (96 - 2 * 6) * 16 / 9, about
// 149.3 points. PlaceCard starts the caption from this same width, so a change to kCardHeight or
// kInset moves both.
constexpr float kCardWidth = 400, kCardHeight = 96, kGap = 12, kInset = 6;
constexpr float kPictureWidth = (kCardHeight - 2 * kInset) * 16 / 9;
constexpr float kTitleHeight = 72, kButtonHeight = 52, kStatusHeight = 30;
constexpr std::size_t kColumns = 3;
constexpr Color kCardColor{0.15f, 0.2f, 0.35f, 0.85f};

// Holds references that BuildSystemsScene fills in after adding the component. Until menu is set
// Arrange does nothing, and the other references are checked one by one, so a partly built scene
// can be laid out.
class SystemsLayout : public ComponentOf<SystemsLayout, InterfaceLayout> {
  public:
    Ref<SystemsMenu> menu;
    Ref<Text> title;
    Ref<UIElement> back, newer, older;

    void Arrange() override;

  private:
    void PlaceCard(const SystemSlot& slot, Box box);
};

// Lays out one card inside box, whose y is its lower edge. The picture goes left, the link right
// and the caption takes what lies between. The card's image and button are used without a check,
// so the card must carry both, as MakeCard sees to.
void SystemsLayout::PlaceCard(const SystemSlot& slot, Box box) {
    if (!slot.card) return;
    for (UIElement* e : {static_cast<UIElement*>(slot.card->GetComponent<Image>()),
                         static_cast<UIElement*>(slot.card->GetComponent<Button>())})
        PlaceAt(*e, box);
    float inner = box.height - 2 * kInset;
    if (slot.picture)
        PlaceAt(*slot.picture, {box.x + kInset, box.y + kInset, kPictureWidth, inner});
    float right = box.right() - kInset;
    // A hidden link gives its room to the caption: on a card 400 wide the caption runs from x +
    // 161.3 to x + 394, and with a link it stops kInset short of the link's left edge. The state
    // is read at each call, so a link shown later needs another Arrange.
    if (slot.link && slot.link->activeSelf()) {
        Box link{right - kFingerSize, box.y + (box.height - kFingerSize) / 2, kFingerSize,
                 kFingerSize};
        for (UIElement* e : {static_cast<UIElement*>(slot.link->GetComponent<Image>()),
                             static_cast<UIElement*>(slot.link->GetComponent<Button>())})
            PlaceAt(*e, link);
        right = link.x - kInset;
    }
    float left = box.x + 2 * kInset + kPictureWidth;
    if (slot.caption) PlaceAt(*slot.caption, {left, box.y + kInset, right - left, inner});
}

// Works inward from the screen's edges: title and button row first, then status and page lines,
// and the cards in what is left. Heights are measured from the bottom, so top is the larger
// number.
void SystemsLayout::Arrange() {
    if (!menu) return;
    float w = Screen::widthInPoints(), h = Screen::heightInPoints();
    float m = kLayoutMargin;
    if (title) PlaceAt(*title, {m, h - m - kTitleHeight, w - 2 * m, kTitleHeight});
    // The bottom row: newer pages, back, older pages.
    float buttonWidth = std::min(200.0f, (w - 2 * m - 2 * kGap) / 3);
    // Centres the row as if all three buttons were there: on a width of 1000 they are 200 wide and
    // start at 188. A missing button leaves its place empty and the others stay put.
    float rowLeft = (w - 3 * buttonWidth - 2 * kGap) / 2;
    UIElement* row[] = {newer.get(), back.get(), older.get()};
    for (int i = 0; i < 3; ++i) {
        if (!row[i]) continue;
        Box box{rowLeft + static_cast<float>(i) * (buttonWidth + kGap), m, buttonWidth,
                kButtonHeight};
        // The image and the button are separate elements of one object, so both get the box;
        // otherwise the area drawn and the area that answers a press would differ.
        for (UIElement* e : {static_cast<UIElement*>(row[i]->gameObject().GetComponent<Image>()),
                             static_cast<UIElement*>(row[i]->gameObject().GetComponent<Button>())})
            if (e) PlaceAt(*e, box);
        for (Transform* child : row[i]->transform().children())
            if (auto* caption = child->gameObject().GetComponent<Text>()) PlaceAt(*caption, box);
    }
    float statusY = m + kButtonHeight + kGap / 2;
    if (menu->statusText) PlaceAt(*menu->statusText, {m, statusY, w - 2 * m, kStatusHeight});
    if (menu->pageText)
        PlaceAt(*menu->pageText,
                {m, h - m - kTitleHeight - kStatusHeight, w - 2 * m, kStatusHeight});
    // The cards between the page number and the status line.
    float top = h - m - kTitleHeight - kStatusHeight - kGap / 2;
    float bottom = statusY + kStatusHeight + kGap / 2;
    float cardWidth = std::min(kCardWidth, w - 2 * m);
    // One gap is added to the width because n cards need only n - 1 gaps. With 1224 points between
    // the margins this is 1236 / 412 = 3 columns, with 1223 the cast cuts it to 2. The clamp keeps
    // at least one column, so the divisions by columns below hold.
    auto columns = static_cast<std::size_t>(
        std::clamp((w - 2 * m + kGap) / (cardWidth + kGap), 1.0f, static_cast<float>(kColumns)));
    auto rows =
        static_cast<std::size_t>(std::max(1.0f, (top - bottom + kGap) / (kCardHeight + kGap)));
    std::size_t size = std::min(SystemsMenu::kSlots, columns * rows);
    // The page is shown again only when the number of cards that fit has changed, and pageSize is
    // set first so that ShowPage works with the new number.
    if (size != menu->pageSize) {
        menu->pageSize = size;
        menu->ShowPage();
    }
    // Counts all entries, not those of the current page, so a short last page keeps the grid where
    // it was. An empty list still counts as one card, which keeps gridHeight from going negative.
    std::size_t used = std::min(size, std::max<std::size_t>(1, menu->entries.size()));
    std::size_t usedRows = (used + columns - 1) / columns;
    float gridWidth = static_cast<float>(columns) * (cardWidth + kGap) - kGap;
    float gridHeight = static_cast<float>(usedRows) * (kCardHeight + kGap) - kGap;
    // Centres the rows in use: with top 500, bottom 100 and three rows (312 high) the grid starts
    // at 456, leaving 44 above and below. A grid too tall for the space starts at top and runs
    // over downward.
    float gridTop = std::min(top, (top + bottom + gridHeight) / 2);
    for (std::size_t k = 0; k < size && k < menu->slots.size(); ++k) {
        float x = (w - gridWidth) / 2 + static_cast<float>(k % columns) * (cardWidth + kGap);
        float y = gridTop - static_cast<float>(k / columns + 1) * (kCardHeight + kGap) + kGap;
        PlaceCard(menu->slots[k], {x, y, cardWidth, kCardHeight});
    }
}

// Builds the card for slot k without positions or sizes, which Arrange supplies. Both actions
// carry k, so the slot must be stored at index k of menu.slots.
SystemSlot MakeCard(World& world, SystemsMenu& menu, std::size_t k, Transform* parent) {
    std::string number = std::to_string(k);
    SceneObject* card = world.CreateObject("System " + number, parent);
    auto* image = card->AddComponent<Image>();
    image->color = kCardColor;
    BindControl(*AddButton(*card, SystemsMenu::ChooseAction(k), Anchor::Center, {}, {}), menu);
    SystemSlot slot;
    slot.card = card;
    slot.picture =
        world.CreateObject("System Picture " + number, &card->transform)->AddComponent<Image>();
    slot.picture->color = {0, 0, 0, 0};
    // The picture covers part of the card's button; not being a raycast target, it lets presses
    // through to it.
    slot.picture->raycastTarget = false;
    slot.caption =
        MakeText(world, "System Text " + number, Anchor::Center, {}, "", {}, 20, &card->transform);
    slot.caption->align = TextAlign::Left;
    SceneObject* link = world.CreateObject("System Link " + number, &card->transform);
    auto* linkImage = link->AddComponent<Image>();
    linkImage->color = {0.22f, 0.3f, 0.5f, 0.95f};
    linkImage->sprite = "link";
    BindControl(*AddButton(*link, SystemsMenu::LinkAction(k), Anchor::Center, {}, {}), menu);
    link->SetActive(false);
    slot.link = link;
    return slot;
}

}  // namespace

// The menu is made before the cards because their buttons are bound to it. The slots, texts and
// button references must all be in place before the ShowPage and Arrange at the end, which work on
// them.
void BuildSystemsScene(World& world) {
    MakeMenuCamera(world);
    SceneObject* content = world.CreateObject("Content");
    Transform* parent = &content->transform;
    auto* menu = world.CreateObject("Systems")->AddComponent<SystemsMenu>();
    menu->entries = SystemCatalogue::Shipped();
    menu->scan = std::make_shared<SavedSystemScan>(SystemSaver::FolderPath());
    auto* layout = menu->gameObject().AddComponent<SystemsLayout>();
    layout->menu = menu;
    layout->title = MakeMenuText(world, "Title", Anchor::Top, {0, -60}, "Systems", 48, parent);
    for (std::size_t k = 0; k < SystemsMenu::kSlots; ++k)
        menu->slots.push_back(MakeCard(world, *menu, k, parent));
    menu->statusText = MakeMenuText(world, "Status Text", Anchor::Bottom, {0, 110}, "", 20, parent);
    menu->pageText = MakeMenuText(world, "Page Text", Anchor::Top, {0, -110}, "", 20, parent);
    Button* newer = MakeMenuButton(world, "Newer Button", "NewerSystems", {}, "Newer", "", parent);
    Button* back = MakeMenuButton(world, "Back Button", "Back", {}, "Back", "", parent);
    Button* older = MakeMenuButton(world, "Older Button", "OlderSystems", {}, "Older", "", parent);
    for (Button* button : {newer, back, older})
        BindControl(*button, *menu);
    layout->back = back;
    layout->newer = newer;
    layout->older = older;
    menu->newerButton = &newer->gameObject();
    menu->olderButton = &older->gameObject();
    // Laid out as it is made, so that the first frame already shows the page and keys reach it.
    menu->ShowPage();
    layout->Arrange();
}

}  // namespace orrery
