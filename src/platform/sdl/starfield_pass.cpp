/*
 * Scatters a fixed set of stars over the sphere of directions once, then each frame places them
 * around the camera and draws them as additive points. Init fills directions and colours in step,
 * and Draw relies on both lists keeping the same order and length.
 */
#include "platform/sdl/starfield_pass.hpp"

#include <cmath>

#include "platform/sdl/shader_sources.hpp"

namespace orrery {

std::string StarfieldPass::Init(const RenderContext& context) {
    std::string failure = program_.Build(context.es, shader_sources::kPointVert,
                                         shader_sources::kGlowFrag, false, "#define POINTS\n");
    if (!failure.empty()) return "starfield " + failure;
    NewVertexArray(points_);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(spheres_));
    FloatAttribute(shading::kSphere, 4);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(colors_));
    FloatAttribute(shading::kColor, 4);
    glBindVertexArray(0);
    // From a generator of the renderer's own, so the sky is the same on every run.
    std::uint32_t state = 2463534242u;
    // An xorshift step, which would stick at zero if the state ever were zero. The top 24 bits
    // over 2^24 fit a float exactly, so the result is at least 0 and below 1.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    constexpr int kStars = 1400;
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < kStars; ++i) {
        // An even height and an even angle spread stars evenly over the sphere, without crowding
        // the poles.
        float z = next() * 2 - 1, a = next() * 2 * kPi;
        float r = std::sqrt(1 - z * z);
        // Cubing makes most stars faint: 0.5 becomes 0.125, for a size of about 1.18.
        float bright = std::pow(next(), 3.0f);
        float size = 0.9f + 2.2f * bright;
        directions_.emplace_back(r * std::cos(a), r * std::sin(a), z, size);
        // The order of draws from the generator fixes the sky; one more draw per star would change
        // the stars after it.
        float warm = next();
        starColors_.push_back({0.75f + 0.25f * warm, 0.8f + 0.1f * warm, 1.0f - 0.25f * warm,
                               0.35f + 0.65f * bright});
    }
    return "";
}

void StarfieldPass::Draw(Frame& frame) {
    const DrawList& list = frame.list;
    float pixelsPerUnit = frame.PixelsPerUnit();
    {
        PrepareTimer timer(frame.times);
        // Each star sits far along its direction from the camera, sized to stay a few pixels.
        constexpr float kDistance = 600;
        placed_.clear();
        for (const Vector4& s : directions_) {
            // Undoes the perspective: at 500 pixels per unit, a size of 2 becomes 2.4 units, which
            // at distance 600 spans 2 pixels again.
            float size = s.w / pixelsPerUnit * kDistance;
            placed_.emplace_back(list.camera.position + Vector3(s) * kDistance, size);
        }
    }
    program_.Use();
    program_.SetCamera(list);
    glUniform1f(program_.At("uPixelsPerUnit"), pixelsPerUnit);
    glUniform1i(program_.At("uMode"), static_cast<int>(shading::GlowMode::Soft));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // With the test off no depth is written either, so whatever is drawn later can cover the
    // stars.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(points_);
    Stream(spheres_, placed_);
    Stream(colors_, starColors_);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(placed_.size()));
    ++frame.times.drawCalls;
    // Puts ordinary alpha blending back after the additive stars.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace orrery
