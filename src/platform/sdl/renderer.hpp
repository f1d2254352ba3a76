#pragma once
// Draws one frame's draw list with OpenGL ES 3.0 (desktop GL 3.3 core, WebGL 2) as a short
// sequence of passes, each owning its programs and buffers: the starfield, the glows, the
// globes, the meshes, the small bodies, the bands, the sprites, then what is drawn over the
// scene and the interface in front. Needs a current context.
#include <string>

#include "platform/backend.hpp"
#include "platform/draw_list.hpp"
#include "platform/sdl/band_pass.hpp"
#include "platform/sdl/effects_history.hpp"
#include "platform/sdl/globe_pass.hpp"
#include "platform/sdl/glow_pass.hpp"
#include "platform/sdl/interface_pass.hpp"
#include "platform/sdl/mesh_pass.hpp"
#include "platform/sdl/render_context.hpp"
#include "platform/sdl/small_body_pass.hpp"
#include "platform/sdl/starfield_pass.hpp"

namespace orrery {

class TaskRunner;

class Renderer {
  public:
    explicit Renderer(bool openGlEs) : context_(openGlEs) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;

    // Compiles the shaders, makes the meshes, surfaces and font atlas; the reason on failure.
    std::string Init();
    void Draw(const DrawList& list, int width, int height, TaskRunner& tasks);
    // The same into an offscreen target of that size, read back (rows bottom first).
    bool DrawToPixels(const DrawList& list, int width, int height, TaskRunner& tasks, Pixels& out);

    // Where the pointer is, for lighting the control under it; off screen when unknown.
    Vector2 pointer{-1.0f, -1.0f};
    // Waits for the driver at the end of each frame so that submitMs holds its whole cost.
    bool finishEachFrame = false;
    const RenderTimes& lastTimes() const { return times_; }
    const EffectsHistory& effects() const { return effects_; }
    bool fontLoaded() const { return interface_.fontLoaded(); }
    PointDrawing pointDrawing = PointDrawing::Automatic;
    bool PaintsPoints() const { return smallBodies_.Paints(pointDrawing); }

  private:
    void DrawScene(const DrawList& list, int width, int height, TaskRunner& tasks);
    // The bodies and their effects, in depth among themselves.
    void DrawBodies(Frame& frame);
    // What the list draws over the scene, with a depth of its own.
    void DrawOverlay(Frame& frame);
    bool ReadyOffscreen(int width, int height);

    RenderContext context_;
    StarfieldPass starfield_;
    GlowPass glows_;
    GlobePass globes_;
    MeshPass meshes_;
    SmallBodyPass smallBodies_;
    BandPass bands_;
    InterfacePass interface_;
    EffectsHistory effects_;
    RenderTimes times_;
    DrawList overlay_;
    GLuint offscreenFbo_ = 0, offscreenColor_ = 0, offscreenDepth_ = 0;
    int offscreenWidth_ = 0, offscreenHeight_ = 0;
};

}  // namespace orrery
