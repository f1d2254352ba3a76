#include "platform/sdl/renderer.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/log.hpp"
#include "platform/sdl/point_painter.hpp"
#include "platform/sdl/shaders.hpp"
#include "platform/sdl/surfaces.hpp"
#include "platform/task_runner.hpp"

namespace orrery {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kMaxLights = 8;
constexpr float kAmbient = 0.07f;
constexpr int kSurfaceWidth = 256, kSurfaceHeight = 128;
constexpr GLenum kProgramPointSize = 0x8642;  // GL_PROGRAM_POINT_SIZE, desktop GL only
#ifdef __EMSCRIPTEN__
constexpr bool kCanPaintPoints = false;  // the browser's GL is the one to use there
#else
constexpr bool kCanPaintPoints = true;
#endif

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// A hash of the handle, for looks that differ per body but never change.
float Hashed(DrawId id, std::uint32_t salt) {
    auto h = static_cast<std::uint32_t>(id ^ (id >> 32)) * 0x9e3779b1u ^ salt;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

float Radius(const Matrix4& world) {
    return glm::length(Vector3(world[0]));
}

Vector3 Centre(const Matrix4& world) {
    return Vector3(world[3]);
}

}  // namespace

GLint Renderer::Program::At(const char* name) {
    auto found = locations.find(name);
    if (found != locations.end()) return found->second;
    GLint location = glGetUniformLocation(id, name);
    locations.emplace(name, location);
    return location;
}

Renderer::Renderer(bool openGlEs) : es_(openGlEs) {}

Renderer::~Renderer() {
    for (Program* p :
         {&meshProgram_, &billboardProgram_, &ribbonProgram_, &uiProgram_, &globeProgram_,
          &pointProgram_, &rockPointProgram_, &rockSphereProgram_, &paintedProgram_}) {
        if (p->id) glDeleteProgram(p->id);
    }
    for (MeshBuffers* m : {&sphere_, &sphereLow_, &disc_, &ring_, &quad_}) {
        if (m->vao) glDeleteVertexArrays(1, &m->vao);
        if (m->vbo) glDeleteBuffers(1, &m->vbo);
        if (m->ibo) glDeleteBuffers(1, &m->ibo);
    }
    GLuint buffers[] = {quadCornersVbo_, instanceVbo_,    colorVbo_,      ribbonVbo_,
                        uiVbo_,          globeSphereVbo_, globeColorVbo_, globeLookVbo_,
                        rockPointVbo_,   rockSphereVbo_,  paintedRectVbo_};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    GLuint arrays[] = {billboardVao_, ribbonVao_,    uiVao_,         globeVao_,
                       pointVao_,     rockPointVao_, rockSphereVao_, paintedVao_};
    if (surfaceArray_) glDeleteTextures(1, &surfaceArray_);
    for (GLuint a : arrays)
        if (a) glDeleteVertexArrays(1, &a);
    for (auto& [name, texture] : surfaces_)
        glDeleteTextures(1, &texture.first);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (paintedTexture_) glDeleteTextures(1, &paintedTexture_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (offscreenFbo_) glDeleteFramebuffers(1, &offscreenFbo_);
    if (offscreenColor_) glDeleteRenderbuffers(1, &offscreenColor_);
    if (offscreenDepth_) glDeleteRenderbuffers(1, &offscreenDepth_);
}

std::string Renderer::Compile(Program& program, const char* vertex, const char* fragment,
                              bool lighting) {
    std::string header = es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             : "#version 330 core\n";
    std::string vs = header + shaders::kLightFall + vertex;
    std::string fs = header + shaders::kLightFall + (lighting ? shaders::kLighting : "") + fragment;
    auto stage = [](GLenum kind, const std::string& source, std::string& log) -> GLuint {
        GLuint shader = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buffer[1024] = {};
            glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
            log = buffer;
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    std::string log;
    GLuint v = stage(GL_VERTEX_SHADER, vs, log);
    if (!v) return "vertex shader: " + log;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return "fragment shader: " + log;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buffer[1024] = {};
        glGetProgramInfoLog(program.id, sizeof buffer, nullptr, buffer);
        return std::string("link: ") + buffer;
    }
    return "";
}

std::string Renderer::Init() {
    struct Stage {
        Program* program;
        const char* vertex;
        const char* fragment;
        bool lighting;
        const char* name;
    };
    std::string pointFragment = std::string("#define POINTS\n") + shaders::kBillboardFragment;
    const Stage stages[] = {
        {&meshProgram_, shaders::kMeshVertex, shaders::kMeshFragment, true, "mesh"},
        {&billboardProgram_, shaders::kBillboardVertex, shaders::kBillboardFragment, false,
         "billboard"},
        {&ribbonProgram_, shaders::kRibbonVertex, shaders::kRibbonFragment, false, "ribbon"},
        {&uiProgram_, shaders::kUiVertex, shaders::kUiFragment, false, "interface"},
        {&globeProgram_, shaders::kGlobeVertex, shaders::kGlobeFragment, false, "globe"},
        {&pointProgram_, shaders::kPointVertex, pointFragment.c_str(), false, "point"},
        {&rockPointProgram_, shaders::kRockPointVertex, shaders::kRockPointFragment, false,
         "small body"},
        {&rockSphereProgram_, shaders::kRockSphereVertex, shaders::kRockSphereFragment, true,
         "traced small body"},
    };
    for (const Stage& s : stages) {
        std::string failure = Compile(*s.program, s.vertex, s.fragment, s.lighting);
        if (!failure.empty()) return std::string(s.name) + " " + failure;
    }
    MakeMeshes();
    MakeTextures();
    MakeStarfield();
    ChoosePointDrawing();
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        return "GL error " + std::to_string(error) + " while setting up";
    }
    return "";
}

namespace {

bool RasterisesInSoftware(const char* renderer) {
    std::string name = renderer ? renderer : "";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {"llvmpipe", "softpipe", "swiftshader"})
        if (name.find(known) != std::string::npos) return true;
    return false;
}

// Enables a float vertex attribute read from the bound buffer, offsetFloats floats into each
// vertex of stride bytes (0: tightly packed).
void FloatAttribute(GLuint index, GLint size, GLsizei stride = 0, std::size_t offsetFloats = 0) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetFloats * sizeof(float)));
}

void Upload(GLuint& vao, GLuint& vbo, GLuint& ibo, const std::vector<MeshVertex>& vertices,
            const std::vector<std::uint16_t>& indices) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    FloatAttribute(0, 3, stride);
    FloatAttribute(1, 3, stride, 3);
    FloatAttribute(2, 2, stride, 6);
    glBindVertexArray(0);
}

}  // namespace

void Renderer::ChoosePointDrawing() {
    if (!kCanPaintPoints) return;
    // Without the painted points' program the GL points still draw everything.
    std::string failure = Compile(paintedProgram_, shaders::kPaintedPointsVertex,
                                  shaders::kPaintedPointsFragment, false);
    if (!failure.empty()) {
        Log::Warning("small bodies are drawn as GL points: " + failure);
        if (paintedProgram_.id) glDeleteProgram(paintedProgram_.id);
        paintedProgram_.id = 0;
        return;
    }
    glGenTextures(1, &paintedTexture_);
    glBindTexture(GL_TEXTURE_2D, paintedTexture_);
    // An integer texture with mipmap filtering would be incomplete, and read as zeros.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &paintedVao_);
    glBindVertexArray(paintedVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadCornersVbo_);
    FloatAttribute(0, 2);
    glGenBuffers(1, &paintedRectVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, paintedRectVbo_);
    FloatAttribute(1, 4);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    const char* asked = std::getenv("ORRERY_PAINTED_POINTS");
    if (asked && *asked)
        paintsByDefault_ = std::string(asked) != "0";
    else
        paintsByDefault_ =
            RasterisesInSoftware(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

bool Renderer::PaintsPoints() const {
    if (!paintedProgram_.id) return false;
    return pointDrawing == PointDrawing::Painted ||
           (pointDrawing == PointDrawing::Automatic && paintsByDefault_);
}

// The sphere follows the surfaces' layout: u around the equator, v from pole to pole.
void Renderer::MakeSphere(MeshBuffers& mesh, int around, int up) {
    const int kAround = around, kUp = up;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (int j = 0; j <= kUp; ++j) {
        float v = static_cast<float>(j) / kUp;
        float lat = (v - 0.5f) * kPi;
        for (int i = 0; i <= kAround; ++i) {
            float u = static_cast<float>(i) / kAround;
            float lon = u * 2 * kPi;
            float x = std::cos(lat) * std::cos(lon), y = std::sin(lat),
                  z = std::cos(lat) * std::sin(lon);
            vertices.push_back({x, y, z, x, y, z, u, v});
        }
    }
    for (int j = 0; j < kUp; ++j) {
        for (int i = 0; i < kAround; ++i) {
            auto a = static_cast<std::uint16_t>(j * (kAround + 1) + i);
            auto b = static_cast<std::uint16_t>(a + kAround + 1);
            indices.insert(indices.end(), {a, b, static_cast<std::uint16_t>(a + 1),
                                           static_cast<std::uint16_t>(a + 1), b,
                                           static_cast<std::uint16_t>(b + 1)});
        }
    }
    Upload(mesh.vao, mesh.vbo, mesh.ibo, vertices, indices);
    mesh.count = static_cast<GLsizei>(indices.size());
}

void Renderer::MakeMeshes() {
    MakeSphere(sphere_, 48, 24);
    MakeSphere(sphereLow_, 16, 8);

    // Disc and ring lie in the object's xy plane, facing a camera that looks along +z.
    auto flat = [](MeshBuffers& mesh, float inner) {
        std::vector<MeshVertex> v;
        std::vector<std::uint16_t> idx;
        constexpr int kSteps = 72;
        for (int i = 0; i <= kSteps; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kSteps;
            float c = std::cos(a), s = std::sin(a);
            float u = static_cast<float>(i) / kSteps;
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
        Upload(mesh.vao, mesh.vbo, mesh.ibo, v, idx);
        mesh.count = static_cast<GLsizei>(idx.size());
    };
    flat(disc_, 0.0f);
    flat(ring_, 0.5f);
    std::vector<MeshVertex> q = {{-1, -1, 0, 0, 0, -1, 0, 0},
                                 {1, -1, 0, 0, 0, -1, 1, 0},
                                 {1, 1, 0, 0, 0, -1, 1, 1},
                                 {-1, 1, 0, 0, 0, -1, 0, 1}};
    Upload(quad_.vao, quad_.vbo, quad_.ibo, q, {0, 1, 2, 0, 2, 3});
    quad_.count = 6;

    // Billboards: six corners, then per instance a sphere and a colour.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &billboardVao_);
    glBindVertexArray(billboardVao_);
    glGenBuffers(1, &quadCornersVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadCornersVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    FloatAttribute(1, 4);
    glVertexAttribDivisor(1, 1);
    glGenBuffers(1, &colorVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    FloatAttribute(2, 4);
    glVertexAttribDivisor(2, 1);

    // Points: the billboards' spheres and colours, one vertex each.
    glGenVertexArrays(1, &pointVao_);
    glBindVertexArray(pointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    FloatAttribute(1, 4);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    FloatAttribute(2, 4);
    // Desktop GL sizes points from the shader only when asked; ES and WebGL always do.
    if (!es_) glEnable(kProgramPointSize);

    // Small bodies as points: centre, radius as a half float, shade; the colour is the batch's.
    glGenVertexArrays(1, &rockPointVao_);
    glBindVertexArray(rockPointVao_);
    glGenBuffers(1, &rockPointVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, rockPointVbo_);
    auto pointStride = static_cast<GLsizei>(sizeof(PackedPoint));
    FloatAttribute(1, 3, pointStride);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_HALF_FLOAT, GL_FALSE, pointStride,
                          reinterpret_cast<void*>(offsetof(PackedPoint, radius)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_UNSIGNED_SHORT, GL_TRUE, pointStride,
                          reinterpret_cast<void*>(offsetof(PackedPoint, shade)));
    // Small bodies big on screen: the corners, then per instance a sphere and a look.
    glGenVertexArrays(1, &rockSphereVao_);
    glBindVertexArray(rockSphereVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadCornersVbo_);
    FloatAttribute(0, 2);
    glGenBuffers(1, &rockSphereVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, rockSphereVbo_);
    auto sphereStride = static_cast<GLsizei>(sizeof(PackedSphere));
    FloatAttribute(1, 4, sphereStride);
    glVertexAttribDivisor(1, 1);
    FloatAttribute(2, 4, sphereStride, 4);
    glVertexAttribDivisor(2, 1);

    // Globes: the same corners, then per instance a sphere, a colour and a look.
    glGenVertexArrays(1, &globeVao_);
    glBindVertexArray(globeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadCornersVbo_);
    FloatAttribute(0, 2);
    GLuint* perInstance[] = {&globeSphereVbo_, &globeColorVbo_, &globeLookVbo_};
    for (GLuint attribute = 1; attribute <= 3; ++attribute) {
        glGenBuffers(1, perInstance[attribute - 1]);
        glBindBuffer(GL_ARRAY_BUFFER, *perInstance[attribute - 1]);
        FloatAttribute(attribute, 4);
        glVertexAttribDivisor(attribute, 1);
    }

    glGenVertexArrays(1, &ribbonVao_);
    glBindVertexArray(ribbonVao_);
    glGenBuffers(1, &ribbonVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    FloatAttribute(0, 3, 7 * sizeof(float));
    FloatAttribute(1, 4, 7 * sizeof(float), 3);

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    FloatAttribute(0, 2, stride);
    FloatAttribute(1, 2, stride, 2);
    FloatAttribute(2, 4, stride, 4);
    FloatAttribute(3, 1, stride, 8);
    glBindVertexArray(0);
}

void Renderer::MakeTextures() {
    auto make = [](int w, int h, GLenum format, const void* data, bool repeat) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (repeat) {
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        return texture;
    };
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = make(1, 1, GL_RGBA, white, false);
    std::vector<Surface> surfaces = MakeSurfaces(kSurfaceWidth, kSurfaceHeight);
    for (const Surface& s : surfaces) {
        surfaces_[s.name] = {make(s.width, s.height, GL_RGBA, s.rgba.data(), true), s.tinted};
    }
    // The same maps as layers of one array, so that every globe is drawn with one texture.
    glGenTextures(1, &surfaceArray_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceArray_);
    auto layers = static_cast<GLsizei>(surfaces.size());
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceWidth, kSurfaceHeight, layers, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (GLsizei i = 0; i < layers; ++i) {
        const Surface& s = surfaces[static_cast<std::size_t>(i)];
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, kSurfaceWidth, kSurfaceHeight, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, s.rgba.data());
        surfaceLayers_[s.name] = {static_cast<int>(i), s.tinted};
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    std::string error;
    fontLoaded_ = font_.Load(FontCandidates(), error);
    if (!fontLoaded_) {
        Log::Warning("the interface shows no text: " + error);
        std::vector<std::uint8_t> blank(16, 255);
        atlasTexture_ = make(4, 4, GL_RED, blank.data(), false);
        return;
    }
    atlasTexture_ = make(font_.atlasWidth, font_.atlasHeight, GL_RED, font_.atlas.data(), false);
}

void Renderer::MakeStarfield() {
    // Fixed stars on a far sphere around the camera, from a generator of the renderer's own.
    std::uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    constexpr int kStars = 1400;
    for (int i = 0; i < kStars; ++i) {
        float z = next() * 2 - 1, a = next() * 2 * kPi;
        float r = std::sqrt(1 - z * z);
        float bright = std::pow(next(), 3.0f);
        float size = 0.9f + 2.2f * bright;
        starfield_.emplace_back(r * std::cos(a), r * std::sin(a), z, size);
        float warm = next();
        Color c{0.75f + 0.25f * warm, 0.8f + 0.1f * warm, 1.0f - 0.25f * warm,
                0.35f + 0.65f * bright};
        starColors_.push_back(c);
    }
}

GLuint Renderer::SurfaceTexture(const std::string& name, bool& tinted) const {
    auto found = surfaces_.find(name);
    if (found == surfaces_.end()) found = surfaces_.find("rocky");
    tinted = found->second.second;
    return found->second.first;
}

float Renderer::PixelsPerUnit(const DrawList& list) const {
    return list.camera.projection[1][1] * static_cast<float>(viewportHeight_) / 2;
}

void Renderer::SetCamera(Program& program, const DrawList& list) {
    glUniformMatrix4fv(program.At("uView"), 1, GL_FALSE, &list.camera.view[0][0]);
    glUniformMatrix4fv(program.At("uProj"), 1, GL_FALSE, &list.camera.projection[0][0]);
}

namespace {

struct LightSet {
    Vector4 positions[kMaxLights];
    Vector4 colors[kMaxLights];
    int count = 0;
};

// The lights that reach `reach` (centre and radius; any place when none), at most `most`.
LightSet PickLights(const DrawList& list, DrawId self, int layer, const Vector4* reach, int most) {
    LightSet set;
    most = std::min(most, kMaxLights);
    for (const LightDraw& light : list.lights) {
        if (set.count == most) break;
        if (light.id == self) continue;  // a body does not light itself from inside
        if (light.cullingLayer >= 0 && light.cullingLayer != layer) continue;
        if (reach && Distance(Vector3(*reach), light.position) > light.range + reach->w) continue;
        set.positions[set.count] = Vector4(light.position, light.range);
        set.colors[set.count] =
            Vector4(light.color.r * light.intensity, light.color.g * light.intensity,
                    light.color.b * light.intensity, 1);
        ++set.count;
    }
    if (set.count == 0) {
        // Nothing lights this layer: a soft key light from above the viewer's left shoulder.
        Matrix4 toWorld = glm::inverse(list.camera.view);
        set.positions[0] = Vector4(Vector3(toWorld * Vector4(-40, 35, -30, 1)), 2000);
        set.colors[0] = Vector4(1.05f, 1.02f, 0.98f, 1);
        set.count = 1;
    }
    return set;
}

}  // namespace

void Renderer::SetLights(Program& program, const DrawList& list, DrawId self, int layer,
                         const Vector4* reach, int most) {
    LightSet set = PickLights(list, self, layer, reach, most);
    glUniform4fv(program.At("uLightPos"), kMaxLights, &set.positions[0].x);
    glUniform4fv(program.At("uLightColor"), kMaxLights, &set.colors[0].x);
    glUniform1i(program.At("uLightCount"), set.count);
    glUniform1f(program.At("uAmbient"), kAmbient);
}

void Renderer::Draw(const DrawList& list, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawScene(list, width, height);
}

bool Renderer::DrawToPixels(const DrawList& list, int width, int height, Pixels& out) {
    if (width != offscreenWidth_ || height != offscreenHeight_ || !offscreenFbo_) {
        if (offscreenFbo_) glDeleteFramebuffers(1, &offscreenFbo_);
        if (offscreenColor_) glDeleteRenderbuffers(1, &offscreenColor_);
        if (offscreenDepth_) glDeleteRenderbuffers(1, &offscreenDepth_);
        glGenFramebuffers(1, &offscreenFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
        glGenRenderbuffers(1, &offscreenColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, offscreenColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  offscreenColor_);
        glGenRenderbuffers(1, &offscreenDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  offscreenDepth_);
        offscreenWidth_ = width;
        offscreenHeight_ = height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // A capture shows the frame as it stands: the effects' history does not move on.
    EffectsHistory kept = effects_;
    DrawScene(list, width, height);
    effects_ = std::move(kept);
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void Renderer::DrawScene(const DrawList& list, int width, int height) {
    auto started = std::chrono::steady_clock::now();
    times_ = {};
    effects_.Advance(list);
    viewportWidth_ = width, viewportHeight_ = height;
    glViewport(0, 0, width, height);
    Color bg = list.camera.present ? list.camera.background : Color{0.01f, 0.01f, 0.03f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (list.camera.present) {
        DrawStarfield(list);
        DrawGlows(list);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        DrawGlobes(list);
        DrawMeshes(list, false);
        DrawImpostors(list);
        glDepthMask(GL_FALSE);
        DrawMeshes(list, true);
        DrawRibbons(list);
        DrawSprites(list);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    DrawInterface(list, width, height);
    glBindVertexArray(0);
    double total = Milliseconds(started);
    if (finishEachFrame) {
        auto finishing = std::chrono::steady_clock::now();
        glFinish();
        total += Milliseconds(finishing);
    }
    times_.submitMs = std::max(0.0, total - times_.prepareMs);
}

void Renderer::DrawBillboards(const std::vector<Vector4>& spheres, const std::vector<Color>& colors,
                              int mode, float pad) {
    if (spheres.empty()) return;
    glUniform1i(billboardProgram_.At("uMode"), mode);
    glUniform1f(billboardProgram_.At("uPad"), pad);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spheres.size() * sizeof(Vector4)),
                 spheres.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors.size() * sizeof(Color)),
                 colors.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(spheres.size()));
    ++times_.drawCalls;
}

void Renderer::UsePoints(const DrawList& list) {
    glUseProgram(pointProgram_.id);
    SetCamera(pointProgram_, list);
    glUniform1f(pointProgram_.At("uPixelsPerUnit"), PixelsPerUnit(list));
}

void Renderer::DrawPoints(const std::vector<Vector4>& spheres, const std::vector<Color>& colors,
                          int mode) {
    if (spheres.empty()) return;
    glUniform1i(pointProgram_.At("uMode"), mode);
    glBindVertexArray(pointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spheres.size() * sizeof(Vector4)),
                 spheres.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors.size() * sizeof(Color)),
                 colors.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(spheres.size()));
    ++times_.drawCalls;
}

void Renderer::DrawStarfield(const DrawList& list) {
    auto started = std::chrono::steady_clock::now();
    // Each star sits far along its direction from the camera, sized to stay a few pixels.
    float pixelsPerUnit = PixelsPerUnit(list);
    float distance = 600;
    sprites_.spheres.clear();
    sprites_.colors.clear();
    for (std::size_t i = 0; i < starfield_.size(); ++i) {
        Vector4 s = starfield_[i];
        float size = s.w / pixelsPerUnit * distance;
        sprites_.spheres.emplace_back(list.camera.position + Vector3(s) * distance, size);
        sprites_.colors.push_back(starColors_[i]);
    }
    times_.prepareMs += Milliseconds(started);
    UsePoints(list);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    DrawPoints(sprites_.spheres, sprites_.colors, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

namespace {

// What a mesh is drawn as: a flat mesh of the surface look shows its plain colour.
enum class Shading { Flat, Surface, Star, Rings, Shell, Glow, BlackHole };

Shading LookOf(const MeshDraw& mesh) {
    switch (mesh.material.look) {
        case Look::Glow:
            return Shading::Glow;
        case Look::BlackHole:
            return Shading::BlackHole;
        case Look::Shell:
            return Shading::Shell;
        case Look::Rings:
            return Shading::Rings;
        case Look::Star:
            return Shading::Star;
        case Look::Surface:
            break;
    }
    return mesh.mesh == Mesh::Sphere ? Shading::Surface : Shading::Flat;
}

bool IsTransparent(const MeshDraw& mesh, Shading look) {
    return look == Shading::Rings || look == Shading::Shell || look == Shading::Flat ||
           mesh.material.color.a < 0.999f;
}

bool IsGlobe(const MeshDraw& mesh, Shading look) {
    return mesh.mesh == Mesh::Sphere && (look == Shading::Surface || look == Shading::Star) &&
           !IsTransparent(mesh, look);
}

}  // namespace

void Renderer::DrawMeshes(const DrawList& list, bool transparent) {
    glUseProgram(meshProgram_.id);
    SetCamera(meshProgram_, list);
    glUniform3f(meshProgram_.At("uEye"), list.camera.position.x, list.camera.position.y,
                list.camera.position.z);
    glUniform1i(meshProgram_.At("uSurface"), 0);
    glActiveTexture(GL_TEXTURE0);
    if (!transparent) {
        for (const MeshDraw& mesh : list.meshes) {
            Shading look = LookOf(mesh);
            if (look == Shading::Glow || look == Shading::BlackHole || IsTransparent(mesh, look) ||
                IsGlobe(mesh, look))
                continue;
            DrawMesh(list, mesh);
        }
        return;
    }
    // Far to near, so that what is nearer blends over what is behind.
    std::vector<const MeshDraw*> order;
    for (const MeshDraw& mesh : list.meshes) {
        Shading look = LookOf(mesh);
        if (look != Shading::Glow && look != Shading::BlackHole && IsTransparent(mesh, look))
            order.push_back(&mesh);
    }
    auto depth = [&](const MeshDraw* m) { return (list.camera.view * m->world[3]).z; };
    std::sort(order.begin(), order.end(),
              [&](const MeshDraw* a, const MeshDraw* b) { return depth(a) > depth(b); });
    for (const MeshDraw* mesh : order)
        DrawMesh(list, *mesh);
}

void Renderer::DrawMesh(const DrawList& list, const MeshDraw& mesh) {
    Shading look = LookOf(mesh);
    // A body a few pixels across needs few triangles.
    Vector4 viewCentre = list.camera.view * mesh.world[3];
    float pixels = Radius(mesh.world) * PixelsPerUnit(list) / std::max(viewCentre.z, 0.01f);
    const MeshBuffers* buffers = pixels < 24 ? &sphereLow_ : &sphere_;
    if (mesh.mesh == Mesh::Disc) buffers = &disc_;
    if (mesh.mesh == Mesh::Ring) buffers = &ring_;
    if (mesh.mesh == Mesh::Quad) buffers = &quad_;
    Color c = mesh.material.color;
    int mode = 0;
    bool tinted = true;
    GLuint texture = whiteTexture_;
    switch (look) {
        case Shading::Surface:
            texture = SurfaceTexture(mesh.material.texture, tinted);
            mode = tinted ? 1 : 2;
            if (mesh.material.texture.empty()) texture = whiteTexture_, mode = 1;
            break;
        case Shading::Star:
            texture = SurfaceTexture("star", tinted);
            mode = 3;
            break;
        case Shading::Rings:
            mode = 4;
            break;
        case Shading::Shell: {
            mode = 5;
            // The shell thins out as it passes the camera.
            float reach = Radius(mesh.world) /
                          std::max(1.0f, glm::length(list.camera.position - Centre(mesh.world)));
            c.a *= std::clamp(1.2f - reach, 0.0f, 1.0f);
            if (c.a <= 0.01f) return;
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        }
        default:
            mode = 0;
            break;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniformMatrix4fv(meshProgram_.At("uModel"), 1, GL_FALSE, &mesh.world[0][0]);
    glUniform4f(meshProgram_.At("uColor"), c.r, c.g, c.b, c.a);
    const Color& e = mesh.material.emission;
    glUniform3f(meshProgram_.At("uEmission"), e.r, e.g, e.b);
    glUniform1i(meshProgram_.At("uMode"), mode);
    float spin = list.time * (0.004f + 0.012f * Hashed(mesh.id, 1)) + Hashed(mesh.id, 2);
    glUniform1f(meshProgram_.At("uSpin"), spin);
    if (mode == 1 || mode == 2 || mode == 4 || mode == 6) {
        Vector4 reach(Centre(mesh.world), Radius(mesh.world));
        SetLights(meshProgram_, list, mesh.id, mesh.layer, &reach, kMaxLights);
    }
    glBindVertexArray(buffers->vao);
    glDrawElements(GL_TRIANGLES, buffers->count, GL_UNSIGNED_SHORT, nullptr);
    ++times_.drawCalls;
    if (look == Shading::Shell) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (mesh.material.texture == "earth") {
        // Clouds drift a little faster than the ground below them.
        Matrix4 shell = mesh.world;
        shell[0] *= 1.015f, shell[1] *= 1.015f, shell[2] *= 1.015f;
        bool unused;
        glBindTexture(GL_TEXTURE_2D, SurfaceTexture("clouds", unused));
        glUniformMatrix4fv(meshProgram_.At("uModel"), 1, GL_FALSE, &shell[0][0]);
        glUniform1i(meshProgram_.At("uMode"), 6);
        glUniform1f(meshProgram_.At("uSpin"), spin * 1.6f + 0.3f);
        glDepthMask(GL_FALSE);
        glDrawElements(GL_TRIANGLES, buffers->count, GL_UNSIGNED_SHORT, nullptr);
        glDepthMask(GL_TRUE);
        ++times_.drawCalls;
    }
}

void Renderer::DrawGlobes(const DrawList& list) {
    auto started = std::chrono::steady_clock::now();
    globeSpheres_.clear(), globeColors_.clear(), globeLooks_.clear();
    std::vector<int> layers;
    for (const MeshDraw& mesh : list.meshes) {
        Shading look = LookOf(mesh);
        if (!IsGlobe(mesh, look)) continue;
        float mode = 3, surface = 0;
        if (look == Shading::Surface) {
            auto found = surfaceLayers_.find(mesh.material.texture);
            if (found == surfaceLayers_.end()) found = surfaceLayers_.find("rocky");
            surface = static_cast<float>(found->second.first);
            mode = found->second.second ? 1 : (mesh.material.texture == "earth" ? 4 : 2);
        }
        float spin = list.time * (0.004f + 0.012f * Hashed(mesh.id, 1)) + Hashed(mesh.id, 2);
        globeSpheres_.emplace_back(Centre(mesh.world), Radius(mesh.world));
        globeColors_.push_back(mesh.material.color);
        globeLooks_.emplace_back(surface, mode, spin, static_cast<float>(mesh.layer));
        if (std::find(layers.begin(), layers.end(), mesh.layer) == layers.end())
            layers.push_back(mesh.layer);
    }
    times_.prepareMs += Milliseconds(started);
    if (globeSpheres_.empty()) return;

    // The lights, each with the one layer it lights (-1: all). A layer that no light names
    // gets a soft key light from above the viewer's left shoulder, so nothing shows black.
    constexpr int kGlobeLights = 16;
    // Each fragment walks every light; a dozen is plenty for a system.
    constexpr int kGlobeLightsUsed = 12;
    Vector4 positions[kGlobeLights];
    Vector4 colors[kGlobeLights];
    int count = 0;
    Matrix4 toWorld = glm::inverse(list.camera.view);
    for (int layer : layers) {
        bool named = std::any_of(list.lights.begin(), list.lights.end(),
                                 [layer](const LightDraw& l) { return l.cullingLayer == layer; });
        if (named || count == kGlobeLights) continue;
        positions[count] = Vector4(Vector3(toWorld * Vector4(-40, 35, -30, 1)), 2000);
        colors[count] = Vector4(1.05f, 1.02f, 0.98f, static_cast<float>(layer));
        ++count;
    }
    // The strongest lights first: a star's reach counts, a halo's small glow comes last.
    std::vector<const LightDraw*> strongest;
    for (const LightDraw& light : list.lights)
        strongest.push_back(&light);
    std::stable_sort(strongest.begin(), strongest.end(),
                     [](const LightDraw* a, const LightDraw* b) {
                         return a->range * a->intensity > b->range * b->intensity;
                     });
    for (const LightDraw* lit : strongest) {
        const LightDraw& light = *lit;
        if (count == kGlobeLights) break;
        positions[count] = Vector4(light.position, light.range);
        colors[count] =
            Vector4(light.color.r * light.intensity, light.color.g * light.intensity,
                    light.color.b * light.intensity, static_cast<float>(light.cullingLayer));
        ++count;
    }

    Program& g = globeProgram_;
    glUseProgram(g.id);
    SetCamera(g, list);
    glm::mat3 viewToWorld = glm::transpose(glm::mat3(list.camera.view));
    glUniformMatrix3fv(g.At("uViewToWorld"), 1, GL_FALSE, &viewToWorld[0][0]);
    glUniform3f(g.At("uEye"), list.camera.position.x, list.camera.position.y,
                list.camera.position.z);
    glUniform1f(g.At("uPixelsPerUnit"), PixelsPerUnit(list));
    glUniform4fv(g.At("uLightPos"), kGlobeLights, &positions[0].x);
    glUniform4fv(g.At("uLightColor"), kGlobeLights, &colors[0].x);
    glUniform1i(g.At("uLightCount"), std::min(count, kGlobeLightsUsed));
    glUniform1f(g.At("uAmbient"), kAmbient);
    glUniform1f(g.At("uCloudLayer"), static_cast<float>(surfaceLayers_["clouds"].first));
    glUniform1f(g.At("uStarLayer"), static_cast<float>(surfaceLayers_["star"].first));
    glUniform1i(g.At("uSurfaces"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceArray_);
    glBindVertexArray(globeVao_);
    auto upload = [](GLuint buffer, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    };
    upload(globeSphereVbo_, globeSpheres_.data(), globeSpheres_.size() * sizeof(Vector4));
    upload(globeColorVbo_, globeColors_.data(), globeColors_.size() * sizeof(Color));
    upload(globeLookVbo_, globeLooks_.data(), globeLooks_.size() * sizeof(Vector4));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(globeSpheres_.size()));
    ++times_.drawCalls;
}

void Renderer::DrawImpostors(const DrawList& list) {
    if (list.impostors.empty()) return;
    ImpostorView view;
    view.view = list.camera.view;
    view.projection = list.camera.projection;
    view.screenHeight = static_cast<float>(viewportHeight_);
    // A tie in depth keeps the body drawn first: a flat belt seen face on is all one depth,
    // and every later body there would be shaded for nothing.
    glDepthFunc(GL_LESS);
    const bool painting = PaintsPoints();
    view.pointsNearToFar = !painting;
    if (painting) {
        auto started = std::chrono::steady_clock::now();
        pointPainter_.Begin(viewportWidth_, viewportHeight_, Tasks());
        times_.prepareMs += Milliseconds(started);
    }
    for (const ImpostorBatch& batch : list.impostors) {
        auto started = std::chrono::steady_clock::now();
        packer_.Pack(batch.spheres, batch.seeds, view, list.time, Tasks());
        times_.prepareMs += Milliseconds(started);
        // The big ones are the near ones: drawn first, they hide what is behind them.
        DrawRockSpheres(list, batch);
        if (painting)
            PaintRockPoints(list, batch);
        else
            DrawRockPoints(list, batch);
    }
    if (painting) DrawPaintedPoints();
    glDepthFunc(GL_LEQUAL);
}

// What the small bodies' points and traced spheres share: the camera, the batch's look and its
// lights. Small bodies take the first two lights that reach them; their pixels are many.
void Renderer::UseRockProgram(Program& p, const DrawList& list, const ImpostorBatch& batch) {
    glUseProgram(p.id);
    SetCamera(p, list);
    glUniform1f(p.At("uPixelsPerUnit"), PixelsPerUnit(list));
    const Color& c = batch.material.color;
    glUniform4f(p.At("uColor"), c.r, c.g, c.b, c.a);
    const Color& e = batch.material.emission;
    glUniform3f(p.At("uEmission"), e.r, e.g, e.b);
    SetLights(p, list, 0, batch.layer, nullptr, 2);
}

void Renderer::DrawRockSpheres(const DrawList& list, const ImpostorBatch& batch) {
    const std::vector<PackedSphere>& spheres = packer_.spheres();
    if (spheres.empty()) return;
    Program& p = rockSphereProgram_;
    UseRockProgram(p, list, batch);
    glm::mat3 viewToWorld = glm::transpose(glm::mat3(list.camera.view));
    glUniformMatrix3fv(p.At("uViewToWorld"), 1, GL_FALSE, &viewToWorld[0][0]);
    auto found = surfaceLayers_.find(batch.material.texture);
    if (found == surfaceLayers_.end()) found = surfaceLayers_.find("rock");
    glUniform1f(p.At("uSurfaceLayer"), static_cast<float>(found->second.first));
    glUniform1i(p.At("uSurfaces"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceArray_);
    glBindVertexArray(rockSphereVao_);
    glBindBuffer(GL_ARRAY_BUFFER, rockSphereVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spheres.size() * sizeof(PackedSphere)),
                 spheres.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(spheres.size()));
    ++times_.drawCalls;
}

void Renderer::DrawRockPoints(const DrawList& list, const ImpostorBatch& batch) {
    const std::vector<PackedPoint>& points = packer_.points();
    if (points.empty()) return;
    UseRockProgram(rockPointProgram_, list, batch);
    glBindVertexArray(rockPointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, rockPointVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(PackedPoint)),
                 points.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size()));
    ++times_.drawCalls;
}

void Renderer::PaintRockPoints(const DrawList& list, const ImpostorBatch& batch) {
    const std::vector<PackedPoint>& points = packer_.points();
    if (points.empty()) return;
    auto started = std::chrono::steady_clock::now();
    PointShading shading;
    shading.view = list.camera.view;
    shading.projection = list.camera.projection;
    shading.pixelsPerUnit = PixelsPerUnit(list);
    shading.color = batch.material.color;
    shading.emission = batch.material.emission;
    shading.ambient = kAmbient;
    LightSet lights = PickLights(list, 0, batch.layer, nullptr, 2);
    shading.lightCount = lights.count;
    for (int i = 0; i < 2; ++i) {
        shading.lightPosition[i] = lights.positions[i];
        shading.lightColor[i] = lights.colors[i];
    }
    pointPainter_.Paint(points, shading, Tasks());
    times_.prepareMs += Milliseconds(started);
}

void Renderer::DrawPaintedPoints() {
    const std::vector<PaintedRect>& rects = pointPainter_.painted();
    if (rects.empty()) return;
    const int width = pointPainter_.width(), height = pointPainter_.height();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, paintedTexture_);
    if (width != paintedTextureWidth_ || height != paintedTextureHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32UI, width, height, 0, GL_RG_INTEGER, GL_UNSIGNED_INT,
                     nullptr);
        paintedTextureWidth_ = width, paintedTextureHeight_ = height;
    }
    // Only the rectangles painted this frame: the quads below cover nothing else.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    paintedRects_.clear();
    for (const PaintedRect& r : rects) {
        const std::uint64_t* first =
            pointPainter_.pixels() +
            static_cast<std::size_t>(r.y0) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(r.x0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RG_INTEGER,
                        GL_UNSIGNED_INT, first);
        paintedRects_.emplace_back(r.x0, r.y0, r.x1, r.y1);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    Program& p = paintedProgram_;
    glUseProgram(p.id);
    glUniform2f(p.At("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.At("uPainted"), 0);
    glBindVertexArray(paintedVao_);
    glBindBuffer(GL_ARRAY_BUFFER, paintedRectVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(paintedRects_.size() * sizeof(Vector4)),
                 paintedRects_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(paintedRects_.size()));
    ++times_.drawCalls;
}

namespace {

void PushRibbonVertex(std::vector<float>& out, Vector3 p, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// A band of the given width along a polyline, turned to face the camera.
void PushBand(std::vector<float>& out, const std::vector<Vector3>& points,
              const std::vector<Color>& colors, const std::vector<float>& widths, Vector3 eye) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i], b = points[i + 1];
        Vector3 along = b - a;
        if (glm::dot(along, along) < 1e-12f) continue;
        Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
        float len = glm::length(side);
        if (len < 1e-9f) continue;
        side /= len;
        Vector3 sa = side * widths[i] * 0.5f, sb = side * widths[i + 1] * 0.5f;
        PushRibbonVertex(out, a - sa, colors[i]);
        PushRibbonVertex(out, a + sa, colors[i]);
        PushRibbonVertex(out, b + sb, colors[i + 1]);
        PushRibbonVertex(out, a - sa, colors[i]);
        PushRibbonVertex(out, b + sb, colors[i + 1]);
        PushRibbonVertex(out, b - sb, colors[i + 1]);
    }
}

}  // namespace

void Renderer::DrawRibbons(const DrawList& list) {
    auto started = std::chrono::steady_clock::now();
    ribbon_.clear();
    std::vector<Vector3> points;
    std::vector<Color> colors;
    std::vector<float> widths;
    Vector3 eye = list.camera.position;
    for (const TrailDraw& trail : list.trails) {
        const std::deque<TrailPoint>* history = effects_.TrailOf(trail.id);
        if (!history || history->size() < 2) continue;
        points.clear(), colors.clear(), widths.clear();
        float span = std::max(trail.time, 1e-3f);
        for (const TrailPoint& p : *history) {
            // Fades from the body back to the oldest point, in the trail's two colours.
            float age = std::clamp((list.time - p.time) / span, 0.0f, 1.0f);
            Color c{trail.startColor.r + (trail.endColor.r - trail.startColor.r) * age,
                    trail.startColor.g + (trail.endColor.g - trail.startColor.g) * age,
                    trail.startColor.b + (trail.endColor.b - trail.startColor.b) * age,
                    trail.startColor.a * (1 - age) * (1 - age) * 0.8f};
            points.push_back(p.position);
            colors.push_back(c);
            widths.push_back(trail.width * (1 - 0.7f * age));
        }
        PushBand(ribbon_, points, colors, widths, eye);
    }
    for (const LineDraw& line : list.lines) {
        colors.assign(line.points.size(), line.color);
        widths.assign(line.points.size(), line.width);
        PushBand(ribbon_, line.points, colors, widths, eye);
    }
    times_.prepareMs += Milliseconds(started);
    if (ribbon_.empty()) return;
    glUseProgram(ribbonProgram_.id);
    SetCamera(ribbonProgram_, list);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbon_.size() * sizeof(float)),
                 ribbon_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbon_.size() / 7));
    ++times_.drawCalls;
}

// Glows lie behind every body, on the sky: a camera-facing quad tested against the depth of
// the bodies would cut a hard edge where a belt or a planet's path crosses the glow's plane.
void Renderer::DrawGlows(const DrawList& list) {
    glows_.spheres.clear();
    glows_.colors.clear();
    for (const MeshDraw& mesh : list.meshes) {
        if (LookOf(mesh) != Shading::Glow) continue;
        // A glow breathes a little, each at its own pace.
        float pulse = 1 + 0.04f * std::sin(list.time * 2.1f + 6.28f * Hashed(mesh.id, 3));
        glows_.spheres.emplace_back(Centre(mesh.world), Radius(mesh.world) * pulse);
        Color c = mesh.material.color;
        c.a = std::min(1.0f, c.a * 2.2f);
        glows_.colors.push_back(c);
    }
    glUseProgram(billboardProgram_.id);
    SetCamera(billboardProgram_, list);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawBillboards(glows_.spheres, glows_.colors, 1, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::DrawSprites(const DrawList& list) {
    auto started = std::chrono::steady_clock::now();
    sprites_.spheres.clear();
    sprites_.colors.clear();
    particleSprites_.clear();
    effects_.Sprites(list.time, particleSprites_);
    for (const Sprite& s : particleSprites_) {
        sprites_.spheres.push_back(s.centreAndSize);
        sprites_.colors.push_back(s.color);
    }
    std::vector<Vector4> holes;
    std::vector<Color> holeColors;
    for (const MeshDraw& mesh : list.meshes) {
        if (LookOf(mesh) == Shading::BlackHole) {
            holes.emplace_back(Centre(mesh.world), Radius(mesh.world));
            holeColors.push_back(mesh.material.color);
        }
    }
    times_.prepareMs += Milliseconds(started);
    glUseProgram(billboardProgram_.id);
    SetCamera(billboardProgram_, list);
    glDisable(GL_DEPTH_TEST);
    DrawBillboards(holes, holeColors, 2, 1);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    UsePoints(list);
    DrawPoints(sprites_.spheres, sprites_.colors, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::DrawInterface(const DrawList& list, int width, int height) {
    auto started = std::chrono::steady_clock::now();
    painter_.Clear();
    for (const UIDraw& item : list.interface) {
        if (item.kind == UIKind::Text && !fontLoaded_) continue;
        painter_.Paint(item, item.rect.Contains(pointer));
    }
    times_.prepareMs += Milliseconds(started);
    const std::vector<UiVertex>& vertices = painter_.vertices();
    if (vertices.empty()) return;
    glUseProgram(uiProgram_.id);
    glUniform2f(uiProgram_.At("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiProgram_.At("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++times_.drawCalls;
}

}  // namespace orrery
