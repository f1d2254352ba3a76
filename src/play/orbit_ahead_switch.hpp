#pragma once
// The O key shows or hides the orbit ahead of a held body; the choice outlives the run.
#include "platform/component.hpp"
#include "platform/input.hpp"

namespace orrery {

class OrbitAheadSwitch : public ComponentOf<OrbitAheadSwitch> {
  public:
    Key key = Key::O;

    void Start() override;
    void Update() override;
    void Toggle();
};

}  // namespace orrery
