#pragma once
// The main camera's controller as the play controls drive it; the camera code implements it.
#include "platform/component.hpp"

namespace orrery {

class CameraController : public Component {
  public:
    // Puts the view back where placing mode has it.
    virtual void Reset() = 0;
};

}  // namespace orrery
