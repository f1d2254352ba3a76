/*
 * Turns trails, lines and comet tails into camera-facing triangles, rebuilt from the draw list and
 * the effects history on each Draw. Each source is first reduced to parallel lists of points,
 * colours and widths, which PushBand widens into quads. Trails and lines gather in one vertex list
 * and tails in another, because the two are drawn with different blending. Init must have built
 * the program and the vertex layout before Draw runs.
 */
#include "platform/sdl/band_pass.hpp"

#include <algorithm>

#include "platform/sdl/shader_sources.hpp"

namespace orrery {

namespace {

// Three floats of position and four of colour; the attribute offsets in Init and the vertex count
// in DrawVertices rest on this layout.
constexpr int kVertexFloats = 7;

void PushVertex(std::vector<float>& out, Vector3 p, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// A band of the given width along a polyline, turned to face the camera.
void PushBand(std::vector<float>& out, const std::vector<Vector3>& points,
              const std::vector<Color>& colors, const std::vector<float>& widths, Vector3 eye) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i], b = points[i + 1];
        Vector3 along = b - a;
        // Points less than about 1e-6 apart give no direction to widen across, so the segment is
        // left out.
        if (glm::dot(along, along) < 1e-12f) continue;
        // The cross product is square to both the segment and the line from its middle to the eye,
        // which turns the quad's face to the camera. It shrinks to zero when the segment points
        // straight at the eye, and dividing by that length would give NaN.
        Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
        float len = glm::length(side);
        if (len < 1e-9f) continue;
        side /= len;
        // Half the width goes to either side: a width of 0.2 puts each edge 0.1 from the line.
        Vector3 sa = side * widths[i] * 0.5f, sb = side * widths[i + 1] * 0.5f;
        // Two triangles share the diagonal from a - sa to b + sb, six vertices for each segment.
        PushVertex(out, a - sa, colors[i]);
        PushVertex(out, a + sa, colors[i]);
        PushVertex(out, b + sb, colors[i + 1]);
        PushVertex(out, a - sa, colors[i]);
        PushVertex(out, b + sb, colors[i + 1]);
        PushVertex(out, b - sb, colors[i + 1]);
    }
}

}  // namespace

std::string BandPass::Init(const RenderContext& context) {
    std::string failure =
        program_.Build(context.es, shader_sources::kBandVert, shader_sources::kBandFrag, false);
    if (!failure.empty()) return "band " + failure;
    NewVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(buffer_));
    FloatAttribute(shading::kPosition, 3, kVertexFloats * sizeof(float));
    FloatAttribute(shading::kColor, 4, kVertexFloats * sizeof(float), 3);
    glBindVertexArray(0);
    return "";
}

// Fades from the body back to the oldest point, in the trail's two colours, and narrows.
void BandPass::AddTrails(const DrawList& list, const EffectsHistory& effects) {
    for (const TrailDraw& trail : list.trails) {
        const std::deque<TrailPoint>* history = effects.TrailOf(trail.id);
        if (!history || history->size() < 2) continue;
        points_.clear(), colors_.clear(), widths_.clear();
        // The floor keeps the division below from meeting a trail time of zero.
        float span = std::max(trail.time, 1e-3f);
        const Color &from = trail.startColor, &to = trail.endColor;
        for (const TrailPoint& p : *history) {
            float age = std::clamp((list.time - p.time) / span, 0.0f, 1.0f);
            // Halfway through its time a point has age 0.5: the colour is midway, alpha is 0.5 *
            // 0.5 * 0.8 = 0.2 of the start colour's, and the width is 0.65 of the full one.
            colors_.push_back({from.r + (to.r - from.r) * age, from.g + (to.g - from.g) * age,
                               from.b + (to.b - from.b) * age,
                               from.a * (1 - age) * (1 - age) * 0.8f});
            points_.push_back(p.position);
            widths_.push_back(trail.width * (1 - 0.7f * age));
        }
        PushBand(vertices_, points_, colors_, widths_, list.camera.position);
    }
}

void BandPass::AddLines(const DrawList& list) {
    for (const LineDraw& line : list.lines) {
        // PushBand reads colour and width by point index, so a plain line repeats its own for
        // every point.
        colors_.assign(line.points.size(), line.color);
        widths_.assign(line.points.size(), line.width);
        PushBand(vertices_, line.points, colors_, widths_, list.camera.position);
    }
}

// A comet's tail runs from its head through what it has shed, narrowing and fading with age.
void BandPass::AddTails(const DrawList& list, const EffectsHistory& effects) {
    for (const ParticlesDraw& draw : list.particles) {
        if (draw.settings.shape != ParticleShape::Band) continue;
        effects.TailOf(draw.id, list.time, tail_);
        // An emitter with nothing shed yields a single point, which makes no segment.
        if (tail_.size() < 2) continue;
        points_.clear(), colors_.clear(), widths_.clear();
        for (const TailPoint& p : tail_) {
            points_.push_back(p.position);
            colors_.push_back(p.color);
            widths_.push_back(p.width);
        }
        PushBand(tails_, points_, colors_, widths_, list.camera.position);
    }
}

void BandPass::Draw(Frame& frame, const EffectsHistory& effects) {
    {
        PrepareTimer timer(frame.times);
        vertices_.clear(), tails_.clear();
        AddTrails(frame.list, effects);
        AddLines(frame.list);
        AddTails(frame.list, effects);
    }
    DrawVertices(frame, vertices_);
    // A tail glows: what lies behind it shows through brighter.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawVertices(frame, tails_);
    // Puts ordinary alpha blending back, or whatever is drawn next would add its light as the
    // tails do.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void BandPass::DrawVertices(Frame& frame, const std::vector<float>& vertices) {
    if (vertices.empty()) return;
    program_.Use();
    program_.SetCamera(frame.list);
    glBindVertexArray(array_);
    Stream(buffer_, vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kVertexFloats));
    ++frame.times.drawCalls;
}

}  // namespace orrery
