#pragma once
// The countdown to the idle return, as play shows it: the loader's idle timer implements it, so
// that the play scene can warn before the run goes back to the attract scene.
#include "platform/component.hpp"

namespace orrery {

class IdleCountdown : public Component {
  public:
    // Seconds left before the run returns to the attract scene.
    virtual float SecondsLeft() const = 0;
};

}  // namespace orrery
