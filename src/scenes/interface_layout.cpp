/*
 * Keeps a scene's texts and buttons on the screen and apart from each other. ColumnLayout records
 * the authored places once in Start; each Arrange puts them back, tests whether they fit, and only
 * if not stacks the shown entries in a column. Measuring and placing are done in points through
 * BoxOf and PlaceAt. Because every pass begins from the authored places, a screen that grows again
 * gets its first layout back.
 */
#include "scenes/interface_layout.hpp"

#include <algorithm>

#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"

namespace orrery {

// The offset is the box's centre, not its corner: a box at x = 8 that is 100 wide gets the offset
// 58.
void PlaceAt(UIElement& element, const Box& box) {
    element.anchor = Anchor::BottomLeft;
    element.offset = {box.x + box.width / 2, box.y + box.height / 2};
    element.size = {box.width, box.height};
}

// Rect() is in pixels; at a pixel ratio of 2, an element 200 pixels wide is 100 points wide.
Box BoxOf(const UIElement& element) {
    ScreenRect r = element.Rect();
    float ratio = Screen::pixelRatio;
    return {r.x / ratio, r.y / ratio, r.width / ratio, r.height / ratio};
}

TextLines LinesAt(const Text& text, float width) {
    return WrapText(text.text, text.fontSize, width);
}

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.top() && b.y < a.top();
}

namespace {

// The order is fixed: image, button, text, then the children's captions. Start and Restore pair
// elements with saved places by this order, and the column code takes the first one as a button's
// rectangle.
std::vector<UIElement*> ElementsOf(SceneObject& object) {
    std::vector<UIElement*> elements;
    for (UIElement* e : {static_cast<UIElement*>(object.GetComponent<Image>()),
                         static_cast<UIElement*>(object.GetComponent<Button>()),
                         static_cast<UIElement*>(object.GetComponent<Text>())}) {
        if (e) elements.push_back(e);
    }
    for (Transform* child : object.transform.children()) {
        if (auto* caption = child->gameObject().GetComponent<Text>()) elements.push_back(caption);
    }
    return elements;
}

// What an entry takes on the screen: a text its lines, a button its own rectangle.
Box FootprintOf(SceneObject& object) {
    // Measured by its lines, since a text's element may be much larger than what is written in it,
    // and empty space meeting a neighbour is no reason to reflow.
    if (auto* text = object.GetComponent<Text>(); text && !object.GetComponent<Button>()) {
        Box box = BoxOf(*text);
        ScreenRect lines = LinesRect(LinesAt(*text, box.width),
                                     {box.x, box.y, box.width, box.height}, text->align);
        return {lines.x, lines.y, lines.width, lines.height};
    }
    if (auto* image = object.GetComponent<Image>()) return BoxOf(*image);
    if (auto* button = object.GetComponent<Button>()) return BoxOf(*button);
    return {};
}

bool Shown(const Ref<SceneObject>& entry) {
    return entry && entry->activeInHierarchy();
}

}  // namespace

void LayOutInterface(World& world) {
    for (InterfaceLayout* layout : world.FindAll<InterfaceLayout>())
        layout->Arrange();
}

void ColumnLayout::Start() {
    for (const Ref<SceneObject>& entry : entries) {
        std::vector<Authored> saved;
        if (entry) {
            for (UIElement* e : ElementsOf(*entry))
                saved.push_back({e->offset, e->size, e->anchor});
        }
        // Saved even when the entry is gone, as an empty list, so that authored_ keeps the same
        // indices as entries.
        authored_.push_back(std::move(saved));
    }
    Arrange();
}

void ColumnLayout::Restore() {
    // Texts are narrowed to the screen less both margins, 304 points on one 320 wide, so that long
    // lines wrap before the fit is tested.
    float widest = std::max(1.0f, Screen::widthInPoints() - 2 * kLayoutMargin);
    for (std::size_t i = 0; i < entries.size() && i < authored_.size(); ++i) {
        if (!entries[i]) continue;
        std::vector<UIElement*> elements = ElementsOf(*entries[i]);
        for (std::size_t k = 0; k < elements.size() && k < authored_[i].size(); ++k) {
            elements[k]->offset = authored_[i][k].offset;
            elements[k]->size = authored_[i][k].size;
            elements[k]->anchor = authored_[i][k].anchor;
            if (dynamic_cast<Text*>(elements[k]))
                elements[k]->size.x = std::min(elements[k]->size.x, widest);
        }
    }
}

// Fails when a shown entry crosses a screen edge or overlaps one checked before it. Hidden entries
// take no room and are passed over.
bool ColumnLayout::Holds() const {
    float w = Screen::widthInPoints(), h = Screen::heightInPoints();
    std::vector<Box> boxes;
    for (const Ref<SceneObject>& entry : entries) {
        if (!Shown(entry)) continue;
        Box box = FootprintOf(*entry);
        if (box.x < 0 || box.y < 0 || box.right() > w || box.top() > h) return false;
        for (const Box& other : boxes)
            if (Overlap(box, other)) return false;
        boxes.push_back(box);
    }
    return true;
}

namespace {

constexpr float kColumnGap = 12;

bool IsButton(SceneObject& object) {
    return object.GetComponent<Button>() != nullptr;
}

// The entry's height in the column at that width: a text as tall as its lines.
float HeightIn(SceneObject& object, float width) {
    if (IsButton(object)) return BoxOf(*ElementsOf(object).front()).height;
    // An entry that is not a button must carry a Text of its own.
    const Text& text = *object.GetComponent<Text>();
    return LinesAt(text, std::min(text.size.x, width)).height();
}

void PlaceEntry(SceneObject& object, Box box) {
    for (UIElement* e : ElementsOf(object)) {
        Box own = box;
        // A text keeps its own width when that is narrower and is centred in the box; the parts of
        // a button, its caption included, fill the whole box.
        if (!IsButton(object)) own.width = std::min(e->size.x, box.width);
        own.x = box.x + (box.width - own.width) / 2;
        PlaceAt(*e, own);
    }
}

}  // namespace

// Texts and buttons in one column, centred; where that is too tall, the buttons two by two.
void ColumnLayout::Reflow() {
    float w = Screen::widthInPoints(), h = Screen::heightInPoints();
    float width = std::max(1.0f, w - 2 * kLayoutMargin);
    std::vector<SceneObject*> texts, buttons;
    float single = 0;
    for (const Ref<SceneObject>& entry : entries) {
        if (!Shown(entry)) continue;
        (IsButton(*entry) ? buttons : texts).push_back(entry.get());
        single += HeightIn(*entry, width) + kColumnGap;
    }
    single -= kColumnGap;
    // The single column is measured first, without the gap after its last entry; buttons are
    // paired only when it is too tall for the screen less its margins.
    bool pairs = single > h - 2 * kLayoutMargin && buttons.size() > 1;
    float total = 0;
    for (SceneObject* text : texts)
        total += HeightIn(*text, width) + kColumnGap;
    // Rounded up, so 5 buttons take 3 rows.
    std::size_t rows = pairs ? (buttons.size() + 1) / 2 : buttons.size();
    for (std::size_t r = 0; r < rows; ++r)
        total += HeightIn(*buttons[r * (pairs ? 2 : 1)], width) + kColumnGap;
    // Centres the column, leaving out the trailing gap in total: with h = 400 and total = 212 it
    // runs from 300 down to 100. A column that is too tall starts at the top margin and runs over
    // at the bottom.
    float top = std::min(h - kLayoutMargin, (h + total - kColumnGap) / 2);
    for (SceneObject* text : texts) {
        float height = HeightIn(*text, width);
        PlaceEntry(*text, {kLayoutMargin, top - height, width, height});
        top -= height + kColumnGap;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Box own = BoxOf(*ElementsOf(*buttons[i]).front());
        float column = std::min(own.width, pairs ? (width - kColumnGap) / 2 : width);
        float left = (w - column) / 2;
        // On a screen 320 wide with buttons 146 wide, the left one starts at 160 - 146 - 6 = 8 and
        // the right one at 166.
        if (pairs) left = w / 2 + (i % 2 == 0 ? -column - kColumnGap / 2 : kColumnGap / 2);
        PlaceEntry(*buttons[i], {left, top - own.height, column, own.height});
        // The row is left after its right-hand button, or after the last button when that one has
        // no partner.
        if (!pairs || i % 2 == 1 || i + 1 == buttons.size()) top -= own.height + kColumnGap;
    }
}

void ColumnLayout::Arrange() {
    // Must come first: Holds measures the places the elements have now, which may be those of the
    // last reflow.
    Restore();
    if (!Holds()) Reflow();
}

}  // namespace orrery
