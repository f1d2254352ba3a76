#pragma once
// Meshes drawn one by one: spheres that are not globes (see-through ones), discs, rings,
// quads and the supernova's shell, opaque first, then the see-through far to near.
#include <vector>

#include "platform/sdl/render_context.hpp"

namespace orrery {

class MeshPass {
  public:
    std::string Init(const RenderContext& context);
    void DrawOpaque(Frame& frame);
    void DrawTransparent(Frame& frame);

  private:
    struct MeshBuffers {
        GlVertexArray array;
        GlBuffer vertices, indices;
        GLsizei count = 0;
    };
    void MakeMeshes();
    void Use(Frame& frame);
    void Draw(Frame& frame, const MeshDraw& mesh);
    const MeshBuffers& BuffersFor(Frame& frame, const MeshDraw& mesh) const;
    // The mode and texture of a mesh; false when it is not to be drawn at all.
    bool Choose(Frame& frame, const MeshDraw& mesh, shading::SurfaceMode& mode, Color& color,
                GLuint& texture) const;
    void DrawClouds(Frame& frame, const MeshDraw& mesh, const MeshBuffers& buffers);

    const RenderContext* context_ = nullptr;
    GlProgram program_;
    MeshBuffers sphere_, sphereLow_, disc_, ring_, quad_;
    std::vector<const MeshDraw*> order_;
};

}  // namespace orrery
