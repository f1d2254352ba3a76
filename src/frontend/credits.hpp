#pragma once
// The credits scene and the asset-preload scene: each only leads on to another scene.
#include <string_view>

#include "platform/component.hpp"
#include "platform/controls.hpp"

namespace orrery {

class Credits : public ComponentOf<Credits, ControlTarget> {
  public:
    void Update() override;
    // Back to the menu of the platform.
    void Back();
    bool CallControl(std::string_view action) override;
};

class Assets : public ComponentOf<Assets> {
  public:
    void Start() override;
};

}  // namespace orrery
