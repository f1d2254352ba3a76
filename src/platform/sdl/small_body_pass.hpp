#pragma once
// The small bodies by the hundred thousand, batch by batch: the packer sorts each batch into
// bodies big on screen, traced as spheres, and points; the points are drawn as GL points or
// painted on the processor's threads and drawn in one go.
#include <vector>

#include "platform/sdl/impostor_packing.hpp"
#include "platform/sdl/point_painter.hpp"
#include "platform/sdl/render_context.hpp"

namespace orrery {

// How the small bodies' points reach the screen: as GL points, or painted on the processor's
// threads and drawn in one go. Automatic paints them where the driver rasterises in software
// (llvmpipe, softpipe, SwiftShader), where a GL point costs the calling thread more than all of
// its pixels cost to paint; ORRERY_PAINTED_POINTS=1 or 0 in the environment decides instead.
enum class PointDrawing { Automatic, GlPoints, Painted };

class SmallBodyPass {
  public:
    std::string Init(const RenderContext& context);
    void Draw(Frame& frame, PointDrawing how);
    bool Paints(PointDrawing how) const;

  private:
    // Readies the painted points where they can be drawn and chooses whether they are by default.
    void ReadyPainting(const RenderContext& context);
    // The camera, the batch's look and its lights, shared by the points and traced spheres.
    void UseBatch(GlProgram& p, Frame& frame, const ImpostorBatch& batch);
    void DrawSpheres(Frame& frame, const ImpostorBatch& batch);
    void DrawPoints(Frame& frame, const ImpostorBatch& batch);
    void PaintPoints(Frame& frame, const ImpostorBatch& batch);
    // What the painter painted this frame, uploaded and drawn with its depth.
    void DrawPainted(Frame& frame);

    const RenderContext* context_ = nullptr;
    GlProgram pointProgram_, sphereProgram_, paintedProgram_;
    GlVertexArray pointArray_, sphereArray_, paintedArray_;
    GlBuffer pointBuffer_, sphereBuffer_, paintedRectBuffer_;
    GlTexture paintedTexture_;
    int paintedTextureWidth_ = 0, paintedTextureHeight_ = 0;
    bool paintsByDefault_ = false;
    ImpostorPacker packer_;
    PointPainter painter_;
    std::vector<Vector4> paintedRects_;
};

}  // namespace orrery
