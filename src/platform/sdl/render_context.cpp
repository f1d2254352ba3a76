/*
 * Builds the GL objects the drawing passes share and answers their questions about a frame's
 * lights, scale and meshes. Init needs a current GL context and comes before any surface lookup or
 * BindCorners, since it fills the table, textures and corner buffer they read. A program goes
 * through Build, then Use, then its setters, as uniforms land in whichever program is in use.
 * ShadingOf decides how a mesh is drawn, and IsTransparent and IsGlobe sort meshes by its answer.
 */
#include "platform/sdl/render_context.hpp"

#include <algorithm>

#include "platform/sdl/shader_sources.hpp"
#include "platform/sdl/surfaces.hpp"

namespace orrery {

namespace {

// Every layer of the surface array has this size, so each upload in Init reads 256 * 128 * 4 =
// 131072 bytes from a surface's pixels.
constexpr int kSurfaceWidth = 256, kSurfaceHeight = 128;

// Returns 0 on failure, with the shader already deleted and the driver's message in `log`, cut to
// 1023 characters.
GLuint CompileStage(GLenum kind, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char buffer[1024] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}

// Out() deletes any name the buffer already held, so a second call replaces it. The new buffer is
// not bound here.
GLuint NewBuffer(GlBuffer& buffer) {
    glGenBuffers(1, &buffer.Out());
    return buffer;
}

GLuint NewVertexArray(GlVertexArray& array) {
    glGenVertexArrays(1, &array.Out());
    glBindVertexArray(array);
    return array;
}

// GL records the pointer in the bound vertex array together with the buffer bound at this moment,
// so both must be bound before the call.
void FloatAttribute(shading::Attribute at, GLint size, GLsizei stride, std::size_t offsetFloats,
                    GLuint divisor) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetFloats * sizeof(float)));
    if (divisor) glVertexAttribDivisor(at, divisor);
}

// Clip space is 2 high, hence the halving: a projection[1][1] of 2 on a target 720 high gives 720
// pixels per unit at depth 1.
float Frame::PixelsPerUnit() const {
    return list.camera.projection[1][1] * static_cast<float>(height) / 2;
}

// The transpose is the inverse only while the view's upper 3x3 is a pure rotation; a scaled view
// would need a real inverse.
glm::mat3 Frame::ViewToWorld() const {
    return glm::transpose(glm::mat3(list.camera.view));
}

double MillisecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// Adds rather than assigns, so several timers in one frame sum up; nested ones would count the
// inner time twice.
PrepareTimer::~PrepareTimer() {
    times_.prepareMs += MillisecondsSince(started_);
}

// Takes lights in list order, not by nearness, and stops once `most` are found, so earlier lights
// win. A negative culling layer lights every layer.
LightSet PickLights(const DrawList& list, DrawId self, int layer, const Vector4* reach, int most) {
    LightSet set;
    most = std::min(most, shading::kMaxLights);
    for (const LightDraw& light : list.lights) {
        if (set.count == most) break;
        if (light.id == self) continue;  // a body does not light itself from inside
        if (light.cullingLayer >= 0 && light.cullingLayer != layer) continue;
        // Two spheres that just touch still count: a range of 10 and a reach of radius 2 keep a
        // light up to 12 away.
        if (reach && Distance(Vector3(*reach), light.position) > light.range + reach->w) continue;
        set.positions[set.count] = Vector4(light.position, light.range);
        set.colors[set.count] =
            Vector4(light.color.r * light.intensity, light.color.g * light.intensity,
                    light.color.b * light.intensity, 1);
        ++set.count;
    }
    // The set returned thus holds at least one light, even when `most` is 0.
    if (set.count == 0) {
        set.positions[0] = shading::FallbackLightPosition(list.camera.view);
        set.colors[0] = shading::FallbackLightColor();
        set.count = 1;
    }
    return set;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Returns an empty string on success. The header goes first in both stages because GLSL wants
// #version ahead of everything else.
std::string GlProgram::Build(bool openGlEs, const char* vertex, const char* fragment, bool lighting,
                             const std::string& defines) {
    std::string header = openGlEs
                             ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             : "#version 330 core\n";
    header += shading::ShaderDefines() + defines + shader_sources::kCommonGlsl;
    std::string log;
    GLuint v = CompileStage(GL_VERTEX_SHADER, header + vertex, log);
    if (!v) return "vertex shader: " + log;
    const char* lights = lighting ? shader_sources::kLightingGlsl : "";
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, header + lights + fragment, log);
    if (!f) {
        glDeleteShader(v);
        return "fragment shader: " + log;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    if (linked) return "";
    char buffer[1024] = {};
    glGetProgramInfoLog(id_, sizeof buffer, nullptr, buffer);
    glDeleteProgram(id_);
    // Back to 0, so that ready() is false and the destructor does not delete the name again.
    id_ = 0;
    return std::string("link: ") + buffer;
}

// A name the program lacks is cached as -1 too, which the glUniform calls silently ignore.
GLint GlProgram::At(const char* name) {
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    GLint location = glGetUniformLocation(id_, name);
    locations_.emplace(name, location);
    return location;
}

void GlProgram::SetCamera(const DrawList& list) {
    glUniformMatrix4fv(At("uView"), 1, GL_FALSE, &list.camera.view[0][0]);
    glUniformMatrix4fv(At("uProj"), 1, GL_FALSE, &list.camera.projection[0][0]);
}

// Both arrays are sent whole whatever the count; uLightCount says how many entries PickLights
// filled.
void GlProgram::SetLights(const LightSet& set) {
    glUniform4fv(At("uLightPos"), shading::kMaxLights, &set.positions[0].x);
    glUniform4fv(At("uLightColor"), shading::kMaxLights, &set.colors[0].x);
    glUniform1i(At("uLightCount"), set.count);
}

GLuint MakeTexture(GlTexture& texture, int w, int h, GLenum format, const void* data, bool repeat) {
    glGenTextures(1, &texture.Out());
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed: a one-channel row 5 wide is 5 bytes, where GL's default alignment
    // of 4 would step 8.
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
}

void RenderContext::Init() {
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(quadCorners));
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    MakeTexture(whiteTexture, 1, 1, GL_RGBA, white, false);
    std::vector<Surface> surfaces = MakeSurfaces(kSurfaceWidth, kSurfaceHeight);
    // Made at full size at once, because a GlName can be neither copied nor moved into a growing
    // vector.
    textures_ = std::vector<GlTexture>(surfaces.size());
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        const Surface& s = surfaces[i];
        MakeTexture(textures_[i], s.width, s.height, GL_RGBA, s.rgba.data(), true);
        // The index must equal the layer the loop below uploads to. The texture name is only
        // borrowed; textures_ owns it.
        layers_[s.name] = {static_cast<int>(i), s.tinted, s.clouded, textures_[i]};
    }
    // The same maps as layers of one array, so that every globe is drawn with one texture.
    glGenTextures(1, &surfaceArray.Out());
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceArray);
    auto count = static_cast<GLsizei>(surfaces.size());
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceWidth, kSurfaceHeight, count, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (GLsizei i = 0; i < count; ++i) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, kSurfaceWidth, kSurfaceHeight, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, surfaces[static_cast<std::size_t>(i)].rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Comes after every layer is uploaded, since the smaller levels are computed from level 0 as
    // it stands now.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

// The fallback must itself be a known surface, as its lookup is dereferenced unchecked.
const RenderContext::Layer& RenderContext::Find(const std::string& name,
                                                const char* fallback) const {
    auto found = layers_.find(name);
    if (found == layers_.end()) found = layers_.find(fallback);
    return found->second;
}

int RenderContext::SurfaceLayer(const std::string& name, const char* fallback) const {
    return Find(name, fallback).index;
}

bool RenderContext::SurfaceTinted(const std::string& name, const char* fallback) const {
    return Find(name, fallback).tinted;
}

// Has no fallback: an unknown name is simply not clouded.
bool RenderContext::SurfaceClouded(const std::string& name) const {
    auto found = layers_.find(name);
    return found != layers_.end() && found->second.clouded;
}

GLuint RenderContext::SurfaceTexture(const std::string& name, bool& tinted) const {
    const Layer& layer = Find(name, "rocky");
    tinted = layer.tinted;
    return layer.texture;
}

void RenderContext::BindCorners() const {
    glBindBuffer(GL_ARRAY_BUFFER, quadCorners);
    FloatAttribute(shading::kPosition, 2);
}

// The length of the first column, so it holds for a unit sphere scaled evenly: a column of (0, 3,
// 0) gives 3.
float RadiusOf(const Matrix4& world) {
    return glm::length(Vector3(world[0]));
}

Vector3 CentreOf(const Matrix4& world) {
    return Vector3(world[3]);
}

Shading ShadingOf(const MeshDraw& mesh) {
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

// Glow and black holes are ruled out before alpha is looked at, so a low alpha does not make them
// transparent. Flat meshes count as transparent even at alpha 1.
bool IsTransparent(const MeshDraw& mesh) {
    Shading look = ShadingOf(mesh);
    if (look == Shading::Glow || look == Shading::BlackHole) return false;
    return look == Shading::Rings || look == Shading::Shell || look == Shading::Flat ||
           mesh.material.color.a < 0.999f;
}

// The mesh is tested as well because a star look on another mesh still shades as Star. A sphere of
// alpha 0.5 fails through IsTransparent.
bool IsGlobe(const MeshDraw& mesh) {
    Shading look = ShadingOf(mesh);
    return mesh.mesh == Mesh::Sphere && (look == Shading::Surface || look == Shading::Star) &&
           !IsTransparent(mesh);
}

}  // namespace orrery
