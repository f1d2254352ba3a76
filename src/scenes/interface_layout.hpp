#pragma once
// Layouts of the scenes' interfaces, redone every frame for the screen's size in points and
// for what is shown, so that a resize, a turn of the phone or a new line of text never leaves
// an element off the screen, over another or cut off.
#include <vector>

#include "platform/scene_object.hpp"
#include "platform/text_layout.hpp"
#include "platform/ui.hpp"

namespace orrery {

// A rectangle in points from the bottom left of the screen.
struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
    float top() const { return y + height; }
};

inline constexpr float kLayoutMargin = 8;
// Below these sizes in points a screen is laid out as a phone's: buttons shrink to icons.
inline constexpr float kRoomyWidth = 900, kRoomyHeight = 500;
inline constexpr float kFingerSize = 44;

// Anchors the element at the bottom left and gives it the box.
void PlaceAt(UIElement& element, const Box& box);
// The box an element has now, in points.
Box BoxOf(const UIElement& element);
// Lines of a text at a width in points, measured in points.
TextLines LinesAt(const Text& text, float width);
bool Overlap(const Box& a, const Box& b);

class InterfaceLayout : public Component {
  public:
    virtual void Arrange() = 0;
    void Update() override { Arrange(); }
};

// The menus, the credits and the attract screen: the elements as the scene placed them when
// they fit the screen, else one centred column of them, or two columns of buttons under the
// texts where one is too tall.
class ColumnLayout : public ComponentOf<ColumnLayout, InterfaceLayout> {
  public:
    std::vector<Ref<SceneObject>> entries;  // top to bottom; each a text or a button

    void Start() override;
    void Arrange() override;

  private:
    struct Authored {
        Vector2 offset, size;
        Anchor anchor;
    };
    void Restore();
    bool Holds() const;
    void Reflow();
    std::vector<std::vector<Authored>> authored_;
};

}  // namespace orrery
