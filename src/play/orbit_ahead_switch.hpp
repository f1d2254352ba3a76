#pragma once
// The O key shows or hides the orbit ahead of a held body and of the body Cam Mode follows;
// the choice outlives the run.
#include "platform/component.hpp"
#include "platform/input.hpp"
#include "platform/rendering.hpp"

namespace orrery {

class OrbitAheadSwitch : public ComponentOf<OrbitAheadSwitch> {
  public:
    Key key = Key::O;

    void Start() override;
    void Update() override;
    void Toggle();
};

// In Cam Mode, the path ahead of the followed planet or star, on the line beside it.
class FollowedPathAhead : public ComponentOf<FollowedPathAhead> {
  public:
    Ref<Line> line;

    void Update() override;
};

}  // namespace orrery
