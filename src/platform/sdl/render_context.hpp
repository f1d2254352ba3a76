#pragma once
// What the renderer's passes share: GL objects that delete themselves, a program built from
// the embedded shaders with the shared defines, the frame being drawn (its list, its size, its
// timings), the lights a draw picks, and the resources made once (the quad's corners and the
// procedural surfaces). Each pass owns its programs and buffers over these.
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/sdl/gl.hpp"
#include "platform/sdl/shading.hpp"

namespace orrery {

class TaskRunner;

// Where a frame's time went, in milliseconds: building vertex data on the CPU, and issuing
// the GL calls until the driver has finished them (measured only when asked to wait).
struct RenderTimes {
    double prepareMs = 0;
    double submitMs = 0;
    int drawCalls = 0;
};

// A GL name that is deleted with its owner.
template <void (*Delete)(GLuint)>
class GlName {
  public:
    GlName() = default;
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() { Reset(); }
    void Reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }
    GLuint& Out() {
        Reset();
        return id_;
    }
    operator GLuint() const { return id_; }

  private:
    GLuint id_ = 0;
};

void DeleteBuffer(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteTexture(GLuint id);
using GlBuffer = GlName<DeleteBuffer>;
using GlVertexArray = GlName<DeleteVertexArray>;
using GlTexture = GlName<DeleteTexture>;

GLuint NewBuffer(GlBuffer& buffer);
GLuint NewVertexArray(GlVertexArray& array);  // and binds it
// Enables a float attribute read from the bound buffer, offsetFloats floats into each vertex
// of stride bytes (0: tightly packed); divisor 1 reads it once an instance.
void FloatAttribute(shading::Attribute at, GLint size, GLsizei stride = 0,
                    std::size_t offsetFloats = 0, GLuint divisor = 0);
// Fills an array buffer with this frame's data.
template <class T>
void Stream(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STREAM_DRAW);
}

// One frame being drawn into a target of width x height.
struct Frame {
    const DrawList& list;
    int width = 1, height = 1;
    RenderTimes& times;
    TaskRunner& tasks;

    // Pixels of the target per unit of size at one unit's depth.
    float PixelsPerUnit() const;
    glm::mat3 ViewToWorld() const;
};

// Milliseconds spent on the processor, added to the frame's preparing time when it goes.
class PrepareTimer {
  public:
    explicit PrepareTimer(RenderTimes& times)
        : times_(times), started_(std::chrono::steady_clock::now()) {}
    ~PrepareTimer();
    PrepareTimer(const PrepareTimer&) = delete;

  private:
    RenderTimes& times_;
    std::chrono::steady_clock::time_point started_;
};

double MillisecondsSince(std::chrono::steady_clock::time_point since);

// Lights as the shaders take them: xyz position and range, rgb colour times intensity.
struct LightSet {
    Vector4 positions[shading::kMaxLights];
    Vector4 colors[shading::kMaxLights];
    int count = 0;
};

// The lights that reach `reach` (centre and radius; any place when none), at most `most`; the
// fallback key light when none does.
LightSet PickLights(const DrawList& list, DrawId self, int layer, const Vector4* reach, int most);

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    ~GlProgram();
    // Compiles the shared parts, the lighting when asked, `defines` and the two bodies; the
    // reason on failure.
    std::string Build(bool openGlEs, const char* vertex, const char* fragment, bool lighting,
                      const std::string& defines = "");
    GLint At(const char* name);
    bool ready() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    void SetCamera(const DrawList& list);
    void SetLights(const LightSet& lights);

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// Made once for every pass: the corners of a quad (two triangles of -1..1) and the surfaces,
// as textures of their own and as layers of one array.
class RenderContext {
  public:
    explicit RenderContext(bool openGlEs) : es(openGlEs) {}
    void Init();

    const bool es;
    GlBuffer quadCorners;
    GlTexture surfaceArray;
    GlTexture whiteTexture;

    // A surface's layer in the array, or the fallback's when it has none.
    int SurfaceLayer(const std::string& name, const char* fallback) const;
    bool SurfaceTinted(const std::string& name, const char* fallback) const;
    bool SurfaceClouded(const std::string& name) const;
    GLuint SurfaceTexture(const std::string& name, bool& tinted) const;
    // Binds the quad's corners as the position attribute of the bound vertex array.
    void BindCorners() const;

  private:
    struct Layer {
        int index;
        bool tinted, clouded;
        GLuint texture;
    };
    const Layer& Find(const std::string& name, const char* fallback) const;
    std::unordered_map<std::string, Layer> layers_;
    std::vector<GlTexture> textures_;
};

// A 2D texture of that size and format, mipmapped and repeating round when asked.
GLuint MakeTexture(GlTexture& texture, int w, int h, GLenum format, const void* data, bool repeat);

float RadiusOf(const Matrix4& world);
Vector3 CentreOf(const Matrix4& world);

// What a mesh is drawn as: a flat mesh of the surface look shows its plain colour.
enum class Shading { Flat, Surface, Star, Rings, Shell, Glow, BlackHole };
Shading ShadingOf(const MeshDraw& mesh);
bool IsTransparent(const MeshDraw& mesh);
// Opaque planets and stars, traced all in one draw.
bool IsGlobe(const MeshDraw& mesh);

}  // namespace orrery
