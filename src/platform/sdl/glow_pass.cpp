/*
 * Draws additive glows, black holes and particles from batches of spheres and colours rebuilt each
 * frame. Two programs share one fragment source: billboards expand each sphere to six corners,
 * points use one vertex each. Both kinds stream through the same two buffers, so a batch must be
 * uploaded directly before its own draw. DrawGlows and DrawSprites each leave ordinary alpha
 * blending set when they return.
 */
#include "platform/sdl/glow_pass.hpp"

#include <cmath>

#include "platform/sdl/shader_sources.hpp"

namespace orrery {

std::string GlowPass::Init(const RenderContext& context) {
    namespace src = shader_sources;
    std::string failure = billboards_.Build(context.es, src::kBillboardVert, src::kGlowFrag, false);
    if (!failure.empty()) return "billboard " + failure;
    failure = points_.Build(context.es, src::kPointVert, src::kGlowFrag, false, "#define POINTS\n");
    if (!failure.empty()) return "point " + failure;
    // Billboards: six corners, then per instance a sphere and a colour.
    NewVertexArray(billboardArray_);
    context.BindCorners();
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(spheres_));
    FloatAttribute(shading::kSphere, 4, 0, 0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(colors_));
    FloatAttribute(shading::kColor, 4, 0, 0, 1);
    // Points: the same spheres and colours, one vertex each.
    NewVertexArray(pointArray_);
    // The buffers are those of the billboards, but without the per-instance setting, so here the
    // attributes advance with each vertex.
    glBindBuffer(GL_ARRAY_BUFFER, spheres_);
    FloatAttribute(shading::kSphere, 4);
    glBindBuffer(GL_ARRAY_BUFFER, colors_);
    FloatAttribute(shading::kColor, 4);
    glBindVertexArray(0);
    return "";
}

// A camera-facing quad tested against the depth of the bodies would cut a hard edge where a
// belt or a planet's path crosses the glow's plane.
void GlowPass::DrawGlows(Frame& frame) {
    const DrawList& list = frame.list;
    glows_.Clear();
    for (const MeshDraw& mesh : list.meshes) {
        if (ShadingOf(mesh) != Shading::Glow) continue;
        // A glow breathes a little, each at its own pace.
        float pulse = 1 + 0.04f * std::sin(list.time * 2.1f + 6.28f * shading::Hashed(mesh.id, 3));
        glows_.spheres.emplace_back(CentreOf(mesh.world), RadiusOf(mesh.world) * pulse);
        Color c = mesh.material.color;
        // Alpha 0.3 becomes 0.66; from about 0.46 up it is held at 1.
        c.a = std::min(1.0f, c.a * 2.2f);
        glows_.colors.push_back(c);
    }
    billboards_.Use();
    billboards_.SetCamera(list);
    // Additive blending gives the same sum in any order, so overlapping glows need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawBillboards(glows_, shading::GlowMode::Soft, frame);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlowPass::DrawSprites(Frame& frame, const EffectsHistory& effects) {
    const DrawList& list = frame.list;
    {
        PrepareTimer timer(frame.times);
        sprites_.Clear();
        particles_.clear();
        effects.Sprites(list.time, particles_);
        for (const Sprite& s : particles_) {
            sprites_.spheres.push_back(s.centreAndSize);
            sprites_.colors.push_back(s.color);
        }
        holes_.Clear();
        for (const MeshDraw& mesh : list.meshes) {
            if (ShadingOf(mesh) != Shading::BlackHole) continue;
            holes_.spheres.emplace_back(CentreOf(mesh.world), RadiusOf(mesh.world));
            holes_.colors.push_back(mesh.material.color);
        }
    }
    billboards_.Use();
    billboards_.SetCamera(list);
    // Depth testing is off for the holes alone, so their quads cover whatever was drawn before
    // them, even nearer bodies. The particles that follow are tested again.
    glDisable(GL_DEPTH_TEST);
    DrawBillboards(holes_, shading::GlowMode::BlackHole, frame);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    points_.Use();
    points_.SetCamera(list);
    glUniform1f(points_.At("uPixelsPerUnit"), frame.PixelsPerUnit());
    DrawPoints(sprites_, frame);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The caller must already have made billboards_ the current program and set its camera, since
// glUniform calls act on the program in use. An empty batch costs no upload and no draw call.
void GlowPass::DrawBillboards(const Batch& batch, shading::GlowMode mode, Frame& frame) {
    if (batch.spheres.empty()) return;
    glUniform1i(billboards_.At("uMode"), static_cast<int>(mode));
    glUniform1f(billboards_.At("uPad"), 1);
    glBindVertexArray(billboardArray_);
    Stream(spheres_, batch.spheres);
    Stream(colors_, batch.colors);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch.spheres.size()));
    ++frame.times.drawCalls;
}

void GlowPass::DrawPoints(const Batch& batch, Frame& frame) {
    if (batch.spheres.empty()) return;
    glUniform1i(points_.At("uMode"), static_cast<int>(shading::GlowMode::Soft));
    glBindVertexArray(pointArray_);
    Stream(spheres_, batch.spheres);
    Stream(colors_, batch.colors);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(batch.spheres.size()));
    ++frame.times.drawCalls;
}

}  // namespace orrery
