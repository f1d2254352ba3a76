#pragma once
// Every opaque planet and star in one instanced draw: spheres traced on camera-facing quads,
// each with its colour and its look (surface layer, mode, spin, layer).
#include <vector>

#include "platform/sdl/render_context.hpp"

namespace orrery {

class GlobePass {
  public:
    std::string Init(const RenderContext& context);
    void Draw(Frame& frame);

  private:
    // Lights with the one layer each lights in w of the colour (-1: all).
    struct GlobeLights {
        Vector4 positions[shading::kGlobeLights];
        Vector4 colors[shading::kGlobeLights];
        int count = 0;
    };
    void Collect(const DrawList& list);
    GlobeLights PickLights(const DrawList& list) const;
    void SetUniforms(Frame& frame);

    const RenderContext* context_ = nullptr;
    GlProgram program_;
    GlVertexArray array_;
    GlBuffer spheres_, colors_, looks_;
    std::vector<Vector4> sphereData_, lookData_;
    std::vector<Color> colorData_;
    std::vector<int> layers_;
};

}  // namespace orrery
