#pragma once
// Placing without a pointer. The number keys 1 to 9, 0 and minus pick the dock's items in
// dock order; the arrows move a cross over the plane of play; Enter drops the picked item at
// the cross as a finger lifted there would, its orbit ahead showing while it is held, and
// Backspace puts it back. C turns the arrows to aiming a comet from the cross, and Enter
// launches it as a swipe ending there would. All of it acts in placing mode only: in Cam Mode
// the arrows pan.
#include <array>
#include <optional>

#include "platform/component.hpp"
#include "platform/input.hpp"
#include "platform/rendering.hpp"
#include "simulation/dock.hpp"

namespace orrery {

class GameScript;

class KeyPlacement : public ComponentOf<KeyPlacement> {
  public:
    // The cross's four ticks, round a gap that a held item fits in, and the comet's aim, an
    // arrow: drawn in the plane of play.
    std::array<Ref<Line>, 4> crossTicks;
    Ref<Line> aimShaft, aimHead;
    float crossSpeed = 0.6f;  // of the view's smaller half extent per second
    float aimSpeed = 240;     // points per second
    float longestAim = 480;   // points

    // Called by the play scene's frame where it reads the pointer.
    void HandleKeys(GameScript& game);

    // Where the cross stands in the plane of play, z = 0.
    Vector3 CrossPoint(const GameScript& game) const;
    // The cross on the screen, in pixels.
    Vector2 CrossOnScreen(const GameScript& game) const;
    DockItem* held() const { return held_.get(); }
    bool aiming() const { return aiming_; }
    // The swipe a launch now would make, in points from its start to the cross.
    Vector2 aim() const { return aim_; }
    // While aiming: the swipe, in screen pixels, that Enter would launch the comet with.
    struct Swipe {
        Vector2 from, to;
    };
    std::optional<Swipe> AimedSwipe(const GameScript& game) const;

  private:
    bool PointerTookHeldItem() const;
    void Pick(GameScript& game, std::size_t index);
    void PutBack();
    void ToggleAim();
    void Steer(const GameScript& game);
    void Act(GameScript& game);
    void Draw(const GameScript& game);
    void HideMarks();
    float ViewScale(const GameScript& game) const;

    Ref<DockItem> held_;
    bool aiming_ = false;
    bool aimSet_ = false;
    bool shown_ = false;         // the keys have placed once: the cross stays in view
    Vector2 crossOffset_{0.0f};  // from the view centre, in the plane of play
    bool crossSet_ = false;
    Vector2 aim_{0.0f};
};

}  // namespace orrery
