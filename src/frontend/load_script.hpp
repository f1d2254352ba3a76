#pragma once
// The idle timer of the loader's "Persistent" object: after toLength seconds without a touch
// or a mouse press the run returns to the attract scene.
#include "simulation/idle_countdown.hpp"

namespace orrery {

class LoadScript : public ComponentOf<LoadScript, IdleCountdown> {
  public:
    int toLength = 180;
    float curTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    float SecondsLeft() const override { return static_cast<float>(toLength) - curTime; }
};

}  // namespace orrery
