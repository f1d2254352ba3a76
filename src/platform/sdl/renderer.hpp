#pragma once
// Draws one frame's draw list with OpenGL ES 3.0 (desktop GL 3.3 core, WebGL 2): lit and
// textured spheres, glowing stars, rings, trails, particles, impostor batches, lines, the
// starfield behind everything and the interface in front. Needs a current context.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.hpp"
#include "platform/draw_list.hpp"
#include "platform/sdl/effects_history.hpp"
#include "platform/sdl/font.hpp"
#include "platform/sdl/gl.hpp"
#include "platform/sdl/impostor_packing.hpp"
#include "platform/sdl/point_painter.hpp"
#include "platform/sdl/ui_painter.hpp"

namespace orrery {

// Where a frame's time went, in milliseconds: building vertex data on the CPU, and issuing
// the GL calls until the driver has finished them (measured only when asked to wait).
struct RenderTimes {
    double prepareMs = 0;
    double submitMs = 0;
    int drawCalls = 0;
};

// How the small bodies' points reach the screen: as GL points, or painted on the processor's
// threads and drawn in one go. Automatic paints them where the driver rasterises in software
// (llvmpipe, softpipe, SwiftShader), where a GL point costs the calling thread more than all of
// its pixels cost to paint; ORRERY_PAINTED_POINTS=1 or 0 in the environment decides instead.
enum class PointDrawing { Automatic, GlPoints, Painted };

class Renderer {
  public:
    explicit Renderer(bool openGlEs);
    ~Renderer();
    Renderer(const Renderer&) = delete;

    // Compiles the shaders, makes the meshes, surfaces and font atlas; the reason on failure.
    std::string Init();
    void Draw(const DrawList& list, int width, int height);
    // The same into an offscreen target of that size, read back (rows bottom first).
    bool DrawToPixels(const DrawList& list, int width, int height, Pixels& out);

    // Where the pointer is, for lighting the control under it; off screen when unknown.
    Vector2 pointer{-1.0f, -1.0f};
    // Waits for the driver at the end of each frame so that submitMs holds its whole cost.
    bool finishEachFrame = false;
    const RenderTimes& lastTimes() const { return times_; }
    const EffectsHistory& effects() const { return effects_; }
    bool fontLoaded() const { return fontLoaded_; }
    PointDrawing pointDrawing = PointDrawing::Automatic;
    bool PaintsPoints() const;

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> locations;
        GLint At(const char* name);
    };
    struct SpriteBatch {
        std::vector<Vector4> spheres;
        std::vector<Color> colors;
    };

    std::string Compile(Program& program, const char* vertex, const char* fragment, bool lighting);
    void MakeMeshes();
    void MakeSphere(MeshBuffers& mesh, int around, int up);
    void MakeTextures();
    void MakeStarfield();
    // Readies the painted points where they can be drawn and chooses whether they are by default.
    void ChoosePointDrawing();
    GLuint SurfaceTexture(const std::string& name, bool& tinted) const;

    void DrawScene(const DrawList& list, int width, int height);
    void SetCamera(Program& program, const DrawList& list);
    // Pixels of the frame being drawn per unit of size at one unit's depth.
    float PixelsPerUnit(const DrawList& list) const;
    // The lights that reach `reach` (centre and radius; any place when none), at most `most`.
    void SetLights(Program& program, const DrawList& list, DrawId self, int layer,
                   const Vector4* reach, int most);
    void DrawStarfield(const DrawList& list);
    void DrawMeshes(const DrawList& list, bool transparent);
    void DrawMesh(const DrawList& list, const MeshDraw& mesh);
    void DrawImpostors(const DrawList& list);
    // The packer's lists for one batch: the bodies big on screen, then the points.
    void UseRockProgram(Program& p, const DrawList& list, const ImpostorBatch& batch);
    void DrawRockSpheres(const DrawList& list, const ImpostorBatch& batch);
    void DrawRockPoints(const DrawList& list, const ImpostorBatch& batch);
    void PaintRockPoints(const DrawList& list, const ImpostorBatch& batch);
    // What the painter painted this frame, uploaded and drawn with its depth.
    void DrawPaintedPoints();
    // Every opaque planet and star in one instanced draw.
    void DrawGlobes(const DrawList& list);
    void DrawRibbons(const DrawList& list);
    void DrawGlows(const DrawList& list);
    void DrawSprites(const DrawList& list);
    void DrawInterface(const DrawList& list, int width, int height);
    void DrawBillboards(const std::vector<Vector4>& spheres, const std::vector<Color>& colors,
                        int mode, float pad);
    // The same as points; pointProgram_ must be in use.
    void DrawPoints(const std::vector<Vector4>& spheres, const std::vector<Color>& colors,
                    int mode);
    void UsePoints(const DrawList& list);

    bool es_;
    Program meshProgram_, billboardProgram_, ribbonProgram_, uiProgram_, globeProgram_,
        pointProgram_, rockPointProgram_, rockSphereProgram_, paintedProgram_;
    MeshBuffers sphere_, sphereLow_, disc_, ring_, quad_;
    GLuint quadCornersVbo_ = 0, instanceVbo_ = 0, colorVbo_ = 0, billboardVao_ = 0;
    GLuint ribbonVao_ = 0, ribbonVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
    GLuint pointVao_ = 0;
    GLuint rockPointVao_ = 0, rockPointVbo_ = 0, rockSphereVao_ = 0, rockSphereVbo_ = 0;
    ImpostorPacker packer_;
    PointPainter pointPainter_;
    bool paintsByDefault_ = false;
    GLuint paintedTexture_ = 0, paintedVao_ = 0, paintedRectVbo_ = 0;
    int paintedTextureWidth_ = 0, paintedTextureHeight_ = 0;
    std::vector<Vector4> paintedRects_;
    GLuint globeVao_ = 0, globeSphereVbo_ = 0, globeColorVbo_ = 0, globeLookVbo_ = 0;
    GLuint surfaceArray_ = 0;
    std::unordered_map<std::string, std::pair<int, bool>> surfaceLayers_;  // layer, tinted
    std::vector<Vector4> globeSpheres_, globeLooks_;
    std::vector<Color> globeColors_;
    GLuint whiteTexture_ = 0, atlasTexture_ = 0;
    std::unordered_map<std::string, std::pair<GLuint, bool>> surfaces_;
    Font font_;
    bool fontLoaded_ = false;
    UiPainter painter_{font_};
    EffectsHistory effects_;
    std::vector<Vector4> starfield_;
    std::vector<Color> starColors_;
    std::vector<float> ribbon_;  // x, y, z, r, g, b, a per vertex
    SpriteBatch sprites_, glows_;
    std::vector<Sprite> particleSprites_;
    RenderTimes times_;
    GLuint offscreenFbo_ = 0, offscreenColor_ = 0, offscreenDepth_ = 0;
    int offscreenWidth_ = 0, offscreenHeight_ = 0;
    int viewportWidth_ = 1, viewportHeight_ = 1;
};

}  // namespace orrery
