#pragma once
// Bands turned to face the camera: the trails behind bodies, lines, and comets' tails.
#include <vector>

#include "platform/sdl/effects_history.hpp"
#include "platform/sdl/render_context.hpp"

namespace orrery {

class BandPass {
  public:
    std::string Init(const RenderContext& context);
    void Draw(Frame& frame, const EffectsHistory& effects);

  private:
    void AddTrails(const DrawList& list, const EffectsHistory& effects);
    void AddLines(const DrawList& list);
    void AddTails(const DrawList& list, const EffectsHistory& effects);
    void DrawVertices(Frame& frame, const std::vector<float>& vertices);

    GlProgram program_;
    GlVertexArray array_;
    GlBuffer buffer_;
    std::vector<float> vertices_, tails_;  // x, y, z, r, g, b, a per vertex
    std::vector<Vector3> points_;
    std::vector<Color> colors_;
    std::vector<float> widths_;
    std::vector<TailPoint> tail_;
};

}  // namespace orrery
