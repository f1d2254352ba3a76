#pragma once
// Soft light on camera-facing quads and points: a star's glow behind the bodies, black holes
// with their bright rings, and the particles of flares and bursts.
#include <vector>

#include "platform/sdl/effects_history.hpp"
#include "platform/sdl/render_context.hpp"

namespace orrery {

class GlowPass {
  public:
    std::string Init(const RenderContext& context);
    // Glows lie behind every body, on the sky.
    void DrawGlows(Frame& frame);
    // Black holes and particles, over the bodies.
    void DrawSprites(Frame& frame, const EffectsHistory& effects);

  private:
    struct Batch {
        std::vector<Vector4> spheres;
        std::vector<Color> colors;
        void Clear() { spheres.clear(), colors.clear(); }
    };
    void DrawBillboards(const Batch& batch, shading::GlowMode mode, Frame& frame);
    void DrawPoints(const Batch& batch, Frame& frame);

    GlProgram billboards_, points_;
    GlVertexArray billboardArray_, pointArray_;
    GlBuffer spheres_, colors_;
    Batch glows_, holes_, sprites_;
    std::vector<Sprite> particles_;
};

}  // namespace orrery
