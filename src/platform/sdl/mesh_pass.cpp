/*
 * Builds five fixed meshes once and draws the frame's meshes with them, one draw call each and a
 * second for a cloud layer. Init comes first; each pass then calls Use for the state its meshes
 * share, and Draw sets the rest: Choose picks mode, colour and texture, BuffersFor the geometry.
 * Draw and DrawClouds put blending and depth writes back after changing them, because the next
 * mesh counts on the usual state.
 */
#include "platform/sdl/mesh_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/shader_sources.hpp"

namespace orrery {

using shading::SurfaceMode;

namespace {

constexpr float kPi = 3.14159265f;

struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

using Indices = std::vector<std::uint16_t>;

// The sphere follows the surfaces' layout: u around the equator, v from pole to pole.
void SphereData(int around, int up, std::vector<MeshVertex>& vertices, Indices& indices) {
    // Both loops run one past the last step, so the seam has its own vertices at u = 0 and u = 1
    // and the texture does not run backwards across the last column. With 48 by 24 steps that
    // makes 49 * 25 = 1225 vertices, well within 16-bit indices.
    for (int j = 0; j <= up; ++j) {
        float v = static_cast<float>(j) / up;
        float lat = (v - 0.5f) * kPi;
        for (int i = 0; i <= around; ++i) {
            float u = static_cast<float>(i) / around;
            float lon = u * 2 * kPi;
            float x = std::cos(lat) * std::cos(lon), y = std::sin(lat),
                  z = std::cos(lat) * std::sin(lon);
            // On a unit sphere about the origin a point is its own normal.
            vertices.push_back({x, y, z, x, y, z, u, v});
        }
    }
    for (int j = 0; j < up; ++j) {
        for (int i = 0; i < around; ++i) {
            auto a = static_cast<std::uint16_t>(j * (around + 1) + i);
            // One row further on: with 48 steps around, vertex 0 pairs with vertex 49. The cell's
            // two triangles share the edge from a + 1 to b; at the poles one of them has no area.
            auto b = static_cast<std::uint16_t>(a + around + 1);
            indices.insert(indices.end(), {a, b, static_cast<std::uint16_t>(a + 1),
                                           static_cast<std::uint16_t>(a + 1), b,
                                           static_cast<std::uint16_t>(b + 1)});
        }
    }
}

// Disc and ring lie in the object's xy plane, facing a camera that looks along +z.
void FlatData(float inner, std::vector<MeshVertex>& v, Indices& idx) {
    constexpr int kSteps = 72;
    for (int i = 0; i <= kSteps; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kSteps;
        float c = std::cos(a), s = std::sin(a);
        float u = static_cast<float>(i) / kSteps;
        // Vertices go in pairs, even ones on the inner edge (v = 0) and odd ones on the rim (v =
        // 1). With inner 0 the inner edge shrinks to the centre and the ring becomes a disc.
        v.push_back({inner * c, inner * s, 0, 0, 0, -1, u, 0});
        v.push_back({c, s, 0, 0, 0, -1, u, 1});
    }
    for (int i = 0; i < kSteps; ++i) {
        auto a = static_cast<std::uint16_t>(2 * i);
        idx.insert(idx.end(),
                   {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                    static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1),
                    static_cast<std::uint16_t>(a + 3)});
    }
}

// A template because MeshBuffers is private to MeshPass and cannot be named here, though it can be
// deduced.
template <class Buffers>
void Upload(Buffers& mesh, const std::vector<MeshVertex>& vertices, const Indices& indices) {
    NewVertexArray(mesh.array);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(mesh.vertices));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound here, and let go before anything
    // else binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, NewBuffer(mesh.indices));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    FloatAttribute(shading::kPosition, 3, stride);
    FloatAttribute(shading::kNormal, 3, stride, 3);
    FloatAttribute(shading::kUv, 2, stride, 6);
    glBindVertexArray(0);
    mesh.count = static_cast<GLsizei>(indices.size());
}

// Both passes ask this and then split on IsTransparent, so a mesh that qualifies is drawn in
// exactly one of them.
bool DrawnAsMesh(const MeshDraw& mesh) {
    Shading look = ShadingOf(mesh);
    return look != Shading::Glow && look != Shading::BlackHole && !IsGlobe(mesh);
}

}  // namespace

std::string MeshPass::Init(const RenderContext& context) {
    // Only the address is kept, so the context must outlive the pass.
    context_ = &context;
    std::string failure =
        program_.Build(context.es, shader_sources::kMeshVert, shader_sources::kMeshFrag, true);
    if (!failure.empty()) return "mesh " + failure;
    MakeMeshes();
    return "";
}

void MeshPass::MakeMeshes() {
    auto make = [](MeshBuffers& mesh, auto fill) {
        std::vector<MeshVertex> vertices;
        Indices indices;
        fill(vertices, indices);
        Upload(mesh, vertices, indices);
    };
    // The full sphere has 48 * 24 * 2 = 2304 triangles, the low one 16 * 8 * 2 = 256.
    make(sphere_, [](auto& v, auto& i) { SphereData(48, 24, v, i); });
    make(sphereLow_, [](auto& v, auto& i) { SphereData(16, 8, v, i); });
    make(disc_, [](auto& v, auto& i) { FlatData(0.0f, v, i); });
    make(ring_, [](auto& v, auto& i) { FlatData(0.5f, v, i); });
    make(quad_, [](auto& v, auto& i) {
        v = {{-1, -1, 0, 0, 0, -1, 0, 0},
             {1, -1, 0, 0, 0, -1, 1, 0},
             {1, 1, 0, 0, 0, -1, 1, 1},
             {-1, 1, 0, 0, 0, -1, 0, 1}};
        i = {0, 1, 2, 0, 2, 3};
    });
}

void MeshPass::Use(Frame& frame) {
    const DrawList& list = frame.list;
    program_.Use();
    program_.SetCamera(list);
    glUniform3f(program_.At("uEye"), list.camera.position.x, list.camera.position.y,
                list.camera.position.z);
    glUniform1i(program_.At("uSurface"), 0);
    // Draw binds textures without naming a unit, so unit 0 has to be the active one.
    glActiveTexture(GL_TEXTURE0);
}

void MeshPass::DrawOpaque(Frame& frame) {
    Use(frame);
    for (const MeshDraw& mesh : frame.list.meshes) {
        if (DrawnAsMesh(mesh) && !IsTransparent(mesh)) Draw(frame, mesh);
    }
}

// Far to near, so that what is nearer blends over what is behind.
void MeshPass::DrawTransparent(Frame& frame) {
    Use(frame);
    const DrawList& list = frame.list;
    // The pointers refer to this frame's list and mean nothing after the call; the vector is kept
    // for its memory.
    order_.clear();
    for (const MeshDraw& mesh : list.meshes) {
        if (DrawnAsMesh(mesh) && IsTransparent(mesh)) order_.push_back(&mesh);
    }
    // Depth along the view of the mesh's centre, larger being farther: centres at 5, 40 and 12 are
    // drawn as 40, 12, 5.
    auto depth = [&](const MeshDraw* m) { return (list.camera.view * m->world[3]).z; };
    std::sort(order_.begin(), order_.end(),
              [&](const MeshDraw* a, const MeshDraw* b) { return depth(a) > depth(b); });
    for (const MeshDraw* mesh : order_)
        Draw(frame, *mesh);
}

const MeshPass::MeshBuffers& MeshPass::BuffersFor(Frame& frame, const MeshDraw& mesh) const {
    switch (mesh.mesh) {
        case Mesh::Disc:
            return disc_;
        case Mesh::Ring:
            return ring_;
        case Mesh::Quad:
            return quad_;
        default:
            break;
    }
    // A body a few pixels across needs few triangles.
    Vector4 viewCentre = frame.list.camera.view * mesh.world[3];
    // Projected radius, with the depth held to 0.01 or more so that a centre at or behind the
    // camera does not divide by zero or turn negative. At 1000 pixels per unit, radius 2 gives 20
    // pixels at depth 100, the low sphere, and 40 at depth 50, the full one.
    float pixels = RadiusOf(mesh.world) * frame.PixelsPerUnit() / std::max(viewCentre.z, 0.01f);
    return pixels < 24 ? sphereLow_ : sphere_;
}

bool MeshPass::Choose(Frame& frame, const MeshDraw& mesh, SurfaceMode& mode, Color& c,
                      GLuint& texture) const {
    bool tinted = true;
    texture = context_->whiteTexture;
    mode = SurfaceMode::Flat;
    switch (ShadingOf(mesh)) {
        case Shading::Surface:
            // SurfaceTexture sets tinted, so it must be called before the mode is chosen from it.
            texture = context_->SurfaceTexture(mesh.material.texture, tinted);
            mode = tinted ? SurfaceMode::Tinted : SurfaceMode::OwnColours;
            if (mesh.material.texture.empty())
                texture = context_->whiteTexture, mode = SurfaceMode::Tinted;
            break;
        case Shading::Star:
            texture = context_->SurfaceTexture("star", tinted);
            mode = SurfaceMode::Star;
            break;
        case Shading::Rings:
            mode = SurfaceMode::Rings;
            break;
        case Shading::Shell: {
            mode = SurfaceMode::Shell;
            // The shell thins out as it passes the camera.
            const Vector3 eye = frame.list.camera.position;
            float reach =
                RadiusOf(mesh.world) / std::max(1.0f, glm::length(eye - CentreOf(mesh.world)));
            // Radius 6 seen from 10 away gives reach 0.6 and keeps 0.6 of the alpha; from 5 away
            // reach is 1.2 and nothing is left, so the mesh is skipped.
            c.a *= std::clamp(1.2f - reach, 0.0f, 1.0f);
            return c.a > 0.01f;
        }
        default:
            break;
    }
    return true;
}

void MeshPass::Draw(Frame& frame, const MeshDraw& mesh) {
    const MeshBuffers& buffers = BuffersFor(frame, mesh);
    Color c = mesh.material.color;
    SurfaceMode mode;
    GLuint texture;
    if (!Choose(frame, mesh, mode, c, texture)) return;
    // The shell adds its light to what is behind it. Choose has already had its chance to return,
    // so the switch is always undone below.
    if (mode == SurfaceMode::Shell) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniformMatrix4fv(program_.At("uModel"), 1, GL_FALSE, &mesh.world[0][0]);
    glUniform4f(program_.At("uColor"), c.r, c.g, c.b, c.a);
    const Color& e = mesh.material.emission;
    glUniform3f(program_.At("uEmission"), e.r, e.g, e.b);
    glUniform1i(program_.At("uMode"), static_cast<int>(mode));
    glUniform1f(program_.At("uSpin"), shading::Spin(mesh.id, frame.list.time));
    if (shading::IsLit(mode)) {
        // Centre and radius together let the lights be picked for the whole body rather than for a
        // point.
        Vector4 reach(CentreOf(mesh.world), RadiusOf(mesh.world));
        program_.SetLights(
            PickLights(frame.list, mesh.id, mesh.layer, &reach, shading::kMaxLights));
    }
    glBindVertexArray(buffers.array);
    glDrawElements(GL_TRIANGLES, buffers.count, GL_UNSIGNED_SHORT, nullptr);
    ++frame.times.drawCalls;
    if (mode == SurfaceMode::Shell) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Comes last, as the cloud layer reuses the colour, emission, lights and vertex array set
    // above.
    if (context_->SurfaceClouded(mesh.material.texture)) DrawClouds(frame, mesh, buffers);
}

// Clouds drift a little faster than the ground below them, lit by the ground's lights.
void MeshPass::DrawClouds(Frame& frame, const MeshDraw& mesh, const MeshBuffers& buffers) {
    Matrix4 shell = mesh.world;
    // Only the three axes grow, by 1.5 percent; the fourth column, the centre, stays put.
    shell[0] *= 1.015f, shell[1] *= 1.015f, shell[2] *= 1.015f;
    bool unused;
    glBindTexture(GL_TEXTURE_2D, context_->SurfaceTexture("clouds", unused));
    glUniformMatrix4fv(program_.At("uModel"), 1, GL_FALSE, &shell[0][0]);
    glUniform1i(program_.At("uMode"), static_cast<int>(SurfaceMode::Clouds));
    // A ground spin of 1.0 gives the clouds 1.9; the constant keeps them from lining up with the
    // ground at spin 0.
    glUniform1f(program_.At("uSpin"), shading::Spin(mesh.id, frame.list.time) * 1.6f + 0.3f);
    // Clouds are still tested against depth but leave none, so they do not hide what is drawn
    // later between them and the ground.
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, buffers.count, GL_UNSIGNED_SHORT, nullptr);
    glDepthMask(GL_TRUE);
    ++frame.times.drawCalls;
}

}  // namespace orrery
