/*
 * Places the play scene's interface in screen points, with y growing upward, so a box's y is its
 * lower edge. Arrange works from the fixed blocks inward: the readout and the buttons set the
 * edges that the top stack fits between, the bottom elements follow, then hints without room are
 * switched off, and what is left is the free band for the warning and the body panel. The helpers
 * pass their results on through shared edge members and the list of hint boxes, so they depend on
 * being called in that order. A signature of the inputs lets a call with nothing changed skip all
 * but the body panel.
 */
#include "scenes/play_layout.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/screen.hpp"

namespace orrery {

namespace {

constexpr Vector2 kCaptionedButton{170, 44};
constexpr float kButtonStep = kFingerSize + kLayoutMargin;
// Held sideways on a phone, a row longer than this leaves the top's middle too narrow for a
// line: the rest of the buttons go in a row under it.
constexpr std::size_t kButtonsInARow = 5;
// Narrower than this, the top's middle is no place for a line: it goes under the readout.
constexpr float kNarrowestMiddle = 300;
constexpr Vector2 kHintPadding{14, 10};

// A null reference counts as hidden, and so does an object whose parent is inactive. For a
// SceneObject reference this overload is preferred to the template below.
bool Shown(const Ref<SceneObject>& object) {
    return object && object->activeInHierarchy();
}

template <class T>
bool Shown(const Ref<T>& element) {
    return element && element->gameObject().activeInHierarchy();
}

// Looks only at direct children and returns the first text found, or null when there is none, so a
// second text child would never be placed.
Text* CaptionOf(SceneObject& object) {
    for (Transform* child : object.transform.children()) {
        if (auto* text = child->gameObject().GetComponent<Text>()) return text;
    }
    return nullptr;
}

// The button's image, its press area and its caption share the box; a caption shows only
// where there is room for it.
void PlaceButton(SceneObject& object, const Box& box, bool captioned) {
    if (auto* image = object.GetComponent<Image>()) PlaceAt(*image, box);
    if (auto* button = object.GetComponent<Button>()) PlaceAt(*button, box);
    if (Text* caption = CaptionOf(object)) {
        caption->gameObject().SetActive(captioned);
        // The left 36 points are kept clear and the caption runs to the box's right edge: a box
        // 170 wide at x = 100 gives a caption from 136 to 270.
        PlaceAt(*caption, {box.x + 18 + 18, box.y, box.width - 36, box.height});
    }
}

// A hint's panel fits its wrapped lines, within the width, centred on centreX.
Box PlaceHint(SceneObject& hint, float centreX, float y, float width, float fontSize,
              bool fromTop) {
    auto* panel = hint.GetComponent<Image>();
    Text* label = CaptionOf(hint);
    if (!panel || !label) return {};
    label->fontSize = fontSize;
    TextLines lines = LinesAt(*label, width - 2 * kHintPadding.x);
    Box box{0, 0, std::min(width, lines.widest() + 2 * kHintPadding.x),
            lines.height() + 2 * kHintPadding.y};
    box.x = centreX - box.width / 2;
    // The given y is the panel's upper edge when stacking down from the top, and its lower edge
    // when stacking up from the dock.
    box.y = fromTop ? y - box.height : y;
    PlaceAt(*panel, box);
    PlaceAt(*label, {box.x + kHintPadding.x, box.y, box.width - 2 * kHintPadding.x, box.height});
    return box;
}

}  // namespace

// Returns the lowest edge of the controls.
float PlayLayout::ArrangeButtons(bool roomy, bool upright) {
    float w = Screen::widthInPoints(), h = Screen::heightInPoints();
    float lowest = h;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A null button is skipped but keeps its index, so the others do not close the gap.
        // Inactive buttons are still placed and still count towards the edges.
        if (!buttons[i]) continue;
        Box box;
        if (roomy && i < roomyOffsets.size()) {
            // The offset runs from the top right corner to the button's centre. With w = 1280 and
            // h = 800, {-100, -32} gives the centre (1180, 768) and a box whose lower left corner
            // is (1095, 746).
            Vector2 centre = Vector2(w, h) + roomyOffsets[i];
            box = {centre.x - kCaptionedButton.x / 2, centre.y - kCaptionedButton.y / 2,
                   kCaptionedButton.x, kCaptionedButton.y};
        } else {
            // Held sideways, the sixth button has i = 5, so it is 0 steps along and 1 step down:
            // it starts the second row at the right edge. Held upright, each index is one step
            // further down a single column.
            auto along = static_cast<float>(upright ? i : i % kButtonsInARow) * kButtonStep;
            auto across = static_cast<float>(upright ? 0 : i / kButtonsInARow) * kButtonStep;
            float x =
                upright ? w - kLayoutMargin - kFingerSize : w - kLayoutMargin - kFingerSize - along;
            float top = upright ? h - kLayoutMargin - along : h - kLayoutMargin - across;
            box = {x, top - kFingerSize, kFingerSize, kFingerSize};
        }
        PlaceButton(*buttons[i], box, roomy);
        lowest = std::min(lowest, box.y);
        blockLeft_ = std::min(blockLeft_, box.x);
        // Only a button reaching below the readout narrows the space there, which the top stack
        // uses when it has to move down. This needs readoutBottom_ to be set already.
        if (box.y < readoutBottom_) belowReadoutLeft_ = std::min(belowReadoutLeft_, box.x);
    }
    return lowest;
}

// The save line, the caption and the camera's hint, one under the other; returns the lowest edge.
float PlayLayout::ArrangeTopStack(bool roomy) {
    float w = Screen::widthInPoints();
    float left = readoutRight_ + kLayoutMargin, right = blockLeft_ - kLayoutMargin;
    float top = Screen::heightInPoints() - kLayoutMargin;
    if (right - left < kNarrowestMiddle) {
        left = kLayoutMargin;
        right = std::min(w, belowReadoutLeft_) - kLayoutMargin;
        top = readoutBottom_ - kLayoutMargin;
    }
    // The width is kept at 1 or more, so that text is never measured against a zero or negative
    // width on a very small screen.
    float width = std::max(1.0f, right - left), centre = (left + right) / 2;
    float lowest = Screen::heightInPoints();
    if (Shown(savedText) && !savedText->text.empty()) {
        float height = LinesAt(*savedText, width).height();
        PlaceAt(*savedText, {left, top - height, width, height});
        top -= height + kLayoutMargin;
        // The margin was already taken off top for the next element, so it is added back to get
        // the line's own lower edge.
        lowest = std::min(lowest, top + kLayoutMargin);
    }
    if (Shown(caption)) {
        Box box = PlaceHint(*caption, centre, top, width, roomy ? 24 : 18, true);
        top = box.y - kLayoutMargin;
        lowest = std::min(lowest, box.y);
    }
    // Recorded before the camera's hints are stacked, because those may yet be dropped, while the
    // save line and the caption stay and always bound the free band.
    savedBottom_ = lowest;
    // Gives every hint an empty box, so a hidden one keeps no old place. It also sizes the list
    // that ArrangeBottom writes into, so this method has to run first.
    hintBoxes_.assign(cameraHints.size() + placingHints.size(), Box{});
    for (std::size_t i = 0; i < cameraHints.size(); ++i) {
        if (!Shown(cameraHints[i])) continue;
        Box box = PlaceHint(*cameraHints[i], centre, top, width, roomy ? 26 : 20, true);
        hintBoxes_[i] = box;
        top = box.y - kLayoutMargin;
        lowest = std::min(lowest, box.y);
    }
    return lowest;
}

// The placing hint over the dock, or the camera mode's line and button; returns the highest
// edge.
float PlayLayout::ArrangeBottom(bool roomy) {
    float w = Screen::widthInPoints();
    float highest = 0;
    if (dock && dock->gameObject().activeInHierarchy()) {
        highest = dock->strip ? dock->strip->size.y : dock->stripHeight;
        float base = highest + kLayoutMargin;
        for (std::size_t i = 0; i < placingHints.size(); ++i) {
            if (!Shown(placingHints[i])) continue;
            Box box = PlaceHint(*placingHints[i], w / 2, base, w - 2 * kLayoutMargin,
                                roomy ? 26 : 20, false);
            hintBoxes_[cameraHints.size() + i] = box;
            base = box.top() + kLayoutMargin;
        }
    }
    // The camera mode's line is placed relative to this button, so without the button shown the
    // line is left as it was.
    if (!Shown(releaseButton)) return highest;
    Vector2 size = roomy ? kCaptionedButton : Vector2(kFingerSize);
    Box release{w - kLayoutMargin - size.x, roomy ? 40 - size.y / 2 : kLayoutMargin, size.x,
                size.y};
    if (roomy) release.x = w - 100 - size.x / 2;
    PlaceButton(*releaseButton, release, roomy);
    highest = std::max(highest, release.top());
    if (Shown(cameraModeText)) {
        cameraModeText->fontSize = roomy ? 24 : 18;
        // The width taken by the button at the right is kept free at the left too, which centres
        // the line on the screen. If that leaves too little, the line takes all the space left of
        // the button instead.
        float side = w - release.x + kLayoutMargin;
        float left = side, right = w - side;
        if (right - left < kNarrowestMiddle)
            left = kLayoutMargin, right = release.x - kLayoutMargin;
        float width = std::max(1.0f, right - left);
        float height = LinesAt(*cameraModeText, width).height();
        float y = std::max(kLayoutMargin, release.y + (release.height - height) / 2);
        PlaceAt(*cameraModeText, {left, y, width, height});
        highest = std::max(highest, y + height);
    }
    return highest;
}

void PlayLayout::ArrangeWarning(const Bands& bands, bool roomy) {
    if (!Shown(warning)) return;
    float w = Screen::widthInPoints(), h = Screen::heightInPoints();
    float width = std::min(520.0f, w - 2 * kLayoutMargin);
    float height = 90;
    if (warningText) {
        warningText->fontSize = roomy ? 24 : 20;
        // Measured at the same inset width the text is given below, 12 points in from each side,
        // so the wrapping agrees. The panel grows for long text but is never lower than 90.
        height = std::max(height, LinesAt(*warningText, width - 24).height() + 24);
    }
    Box box{(w - width) / 2, h / 2 - height / 2, width, height};
    // At the middle of the screen when that is free, else in the middle of the free band.
    if (box.y < bands.bottom + kLayoutMargin || box.top() > bands.top - kLayoutMargin)
        box.y = std::max(bands.bottom + kLayoutMargin, (bands.bottom + bands.top - height) / 2);
    PlaceAt(*warning, box);
    if (warningText) PlaceAt(*warningText, {box.x + 12, box.y, box.width - 24, box.height});
}

// The panel stays beside its body, moved up or down only as far as keeps it off the bands
// and the idle warning.
void PlayLayout::KeepBodyPanelIn(const Bands& bands) {
    if (!Shown(bodyPanel)) return;
    Box box = BoxOf(*bodyPanel);
    float low = bands.bottom + kLayoutMargin, high = bands.top - kLayoutMargin;
    float dy = 0;
    if (box.top() > high) dy = high - box.top();
    // Tested after the upper limit and allowing for that move, so when the panel is taller than
    // the band, clearing the bottom wins.
    if (box.y + dy < low) dy = low - box.y;
    if (Shown(warning)) {
        Box warn = BoxOf(*warning);
        Box moved{box.x, box.y + dy, box.width, box.height};
        if (Overlap(moved, warn)) {
            // Above the warning is tried first, then below it. If neither side has room, dy keeps
            // its value and the two overlap.
            if (warn.top() + kLayoutMargin + box.height <= high)
                dy = warn.top() + kLayoutMargin - box.y;
            else if (warn.y - kLayoutMargin - box.height >= low)
                dy = warn.y - kLayoutMargin - box.height - box.y;
        }
    }
    float right = Screen::widthInPoints() - kLayoutMargin;
    // At most one term counts for a panel that fits the width: the first pushes it right when it
    // sticks out at the left, the second pulls it left when it sticks out at the right.
    float dx = std::max(0.0f, kLayoutMargin - box.x) - std::max(0.0f, box.right() - right);
    if (dx == 0 && dy == 0) return;
    bodyPanel->offset += Vector2(dx, dy);
    // The lines have offsets of their own, so they get the same shift as the panel to stay in
    // place on it.
    for (Transform* child : bodyPanel->transform().children()) {
        if (auto* line = child->gameObject().GetComponent<Text>()) line->offset += Vector2(dx, dy);
    }
}

namespace {
// Switches the components and not the object's activity. Shown and the signature read activity, so
// a hint dropped for lack of room still counts as shown and does not set off a new arrangement.
void SetDrawn(SceneObject& hint, bool drawn) {
    if (auto* panel = hint.GetComponent<Image>()) panel->enabled = drawn;
    if (Text* label = CaptionOf(hint)) label->enabled = drawn;
}
}  // namespace

// A screen too short for every hint keeps the fixed elements and the placing hint, and the
// camera's hint waits for room.
void PlayLayout::DropHintsWithoutRoom(Bands& bands) {
    // Placing hints are tested against the fixed elements alone and may raise bands.bottom; the
    // camera's hints must then clear that raised edge. Swapping the loops would let camera hints
    // through that a placing hint covers.
    float fixedTop = bands.top;
    for (std::size_t i = 0; i < placingHints.size(); ++i) {
        const Box& box = hintBoxes_[cameraHints.size() + i];
        bool drawn = box.top() <= fixedTop - kLayoutMargin;
        if (placingHints[i]) SetDrawn(*placingHints[i], drawn);
        if (drawn && Shown(placingHints[i])) bands.bottom = std::max(bands.bottom, box.top());
    }
    float lowest = savedBottom_;
    for (std::size_t i = 0; i < cameraHints.size(); ++i) {
        const Box& box = hintBoxes_[i];
        bool drawn = box.y >= bands.bottom + kLayoutMargin;
        if (cameraHints[i]) SetDrawn(*cameraHints[i], drawn);
        if (drawn && Shown(cameraHints[i])) lowest = std::min(lowest, box.y);
    }
    bands.top = std::min(bands.top, lowest);
}

// What the arrangement depends on besides the body panel, which follows its body each frame.
std::size_t PlayLayout::Signature() const {
    // Each value is mixed into the running seed, so order matters as well as content. Anything new
    // that the arrangement reads has to be mixed in here, or a change in it moves nothing until
    // another input changes.
    std::size_t seed = 0;
    auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    };
    mix(static_cast<std::size_t>(Screen::width));
    mix(static_cast<std::size_t>(Screen::height));
    mix(std::hash<float>()(Screen::pixelRatio));
    for (const auto* group : {&cameraHints, &placingHints})
        for (const Ref<SceneObject>& hint : *group)
            mix(Shown(hint));
    mix(Shown(releaseButton));
    mix(dock && dock->gameObject().activeInHierarchy());
    if (dock && dock->strip) mix(std::hash<float>()(dock->strip->size.y));
    mix(Shown(caption));
    // The text counts, not just whether it shows, because its wrapped lines set the panel's size
    // and push down what is stacked below.
    if (caption)
        if (Text* line = CaptionOf(*caption)) mix(std::hash<std::string_view>()(line->text));
    for (const Ref<Text>& text : {savedText, warningText}) {
        mix(Shown(text));
        if (text) mix(std::hash<std::string_view>()(text->text));
    }
    mix(Shown(warning));
    return seed;
}

void PlayLayout::Arrange() {
    std::size_t signature = Signature();
    // arranged_ makes the first call do the full work even if the signature happens to equal the
    // initial 0.
    if (arranged_ && signature == signature_) {
        KeepBodyPanelIn(bands_);
        return;
    }
    arranged_ = true;
    signature_ = signature;
    float w = Screen::widthInPoints(), h = Screen::heightInPoints();
    bool roomy = w >= kRoomyWidth && h >= kRoomyHeight;
    bool upright = h > w;
    Bands bands{h, 0};
    // Without a readout these values leave the whole width and height free. They and the two left
    // edges below are reset on each full pass, since ArrangeButtons can only move the left edges
    // further left.
    readoutRight_ = 0;
    readoutBottom_ = h;
    if (readout) {
        Box box = BoxOf(*readout);
        readoutRight_ = box.right();
        readoutBottom_ = box.y;
        bands.top = box.y;
    }
    blockLeft_ = w;
    belowReadoutLeft_ = w;
    bands.top = std::min(bands.top, ArrangeButtons(roomy, upright));
    ArrangeTopStack(roomy);
    bands.top = std::min(bands.top, savedBottom_);
    bands.bottom = ArrangeBottom(roomy);
    DropHintsWithoutRoom(bands);
    ArrangeWarning(bands, roomy);
    // Kept for the calls that take the short way out above, which still hold the moving body panel
    // inside this band.
    bands_ = bands;
    KeepBodyPanelIn(bands);
}

}  // namespace orrery
