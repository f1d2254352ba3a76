#pragma once
// The fixed stars behind everything: points on a far sphere around the camera.
#include <vector>

#include "platform/sdl/render_context.hpp"

namespace orrery {

class StarfieldPass {
  public:
    std::string Init(const RenderContext& context);
    void Draw(Frame& frame);

  private:
    GlProgram program_;
    GlVertexArray points_;
    GlBuffer spheres_, colors_;
    std::vector<Vector4> directions_;  // xyz the direction, w the size in pixels
    std::vector<Color> starColors_;
    std::vector<Vector4> placed_;
};

}  // namespace orrery
