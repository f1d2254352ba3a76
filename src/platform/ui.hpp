#pragma once
// Screen-space user interface: elements anchored to an edge or corner of the screen, placed by
// an offset from that anchor. Offsets, sizes and font sizes are in points (Screen::pixelRatio
// pixels each); Rect() gives pixels.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/picture.hpp"

namespace orrery {

enum class Anchor {
    BottomLeft,
    Bottom,
    BottomRight,
    Left,
    Center,
    Right,
    TopLeft,
    Top,
    TopRight,
    BottomStretch,  // the full width of the screen along the bottom edge
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom left corner and size
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

class UIElement : public Component {
  public:
    Anchor anchor = Anchor::Center;
    Vector2 offset{0.0f};         // from the anchor to the element's centre, points
    Vector2 size{100.0f, 30.0f};  // points
    bool raycastTarget = true;
    Color color;

    ScreenRect Rect() const;
};

enum class TextAlign { Left, Center, Right };

class Text : public ComponentOf<Text, UIElement> {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 24;
    TextAlign align = TextAlign::Center;  // within the element's rectangle
};

class Image : public ComponentOf<Image, UIElement> {
  public:
    std::string sprite;
    // Shown over the image's colour, fitted into its rectangle with its sides' ratio kept.
    PictureRef picture;
};

// Calls the named public operation of the scene when pressed; the scene binds onClick to it.
class Button : public ComponentOf<Button, UIElement> {
  public:
    std::string action;
    // What a screen reader says for it; empty: its caption.
    std::string label;
    std::function<void()> onClick;
};

struct UI {
    // Every active element that takes pointer hits at this screen position, topmost first.
    static std::vector<UIElement*> RaycastAll(Vector2 screenPosition);
    static bool IsPointerOverElement(Vector2 screenPosition) {
        return !RaycastAll(screenPosition).empty();
    }
    // The button a press here reaches: the topmost element when it is an enabled button, or
    // the button it lies on; none otherwise.
    static Button* ButtonAt(Vector2 screenPosition);
};

}  // namespace orrery
