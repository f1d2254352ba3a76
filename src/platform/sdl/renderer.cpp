/*
 * Draws a draw list either to the window or to an offscreen target whose pixels are read back.
 * Both ways meet in DrawScene, which clears the target, sets the blending and hands one Frame to
 * the passes in turn. Each step relies on the depth state the one before it left, so the order
 * matters. Init has to succeed before anything is drawn, and the GL context must still be current
 * when the destructor runs.
 */
#include "platform/sdl/renderer.hpp"

#include <algorithm>

#include "platform/task_runner.hpp"

namespace orrery {

Renderer::~Renderer() {
    // These names stay 0 until the first capture makes the objects.
    if (offscreenFbo_) glDeleteFramebuffers(1, &offscreenFbo_);
    if (offscreenColor_) glDeleteRenderbuffers(1, &offscreenColor_);
    if (offscreenDepth_) glDeleteRenderbuffers(1, &offscreenDepth_);
}

std::string Renderer::Init() {
    context_.Init();
    // The unary plus turns each captureless lambda into a plain function pointer, so that the list
    // has a single element type. The first pass to fail ends the setup with its reason.
    for (auto init : {
             +[](Renderer& r) { return r.meshes_.Init(r.context_); },
             +[](Renderer& r) { return r.glows_.Init(r.context_); },
             +[](Renderer& r) { return r.bands_.Init(r.context_); },
             +[](Renderer& r) { return r.interface_.Init(r.context_); },
             +[](Renderer& r) { return r.globes_.Init(r.context_); },
             +[](Renderer& r) { return r.smallBodies_.Init(r.context_); },
             +[](Renderer& r) { return r.starfield_.Init(r.context_); },
         }) {
        std::string failure = init(*this);
        if (!failure.empty()) return failure;
    }
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        return "GL error " + std::to_string(error) + " while setting up";
    }
    return "";
}

void Renderer::Draw(const DrawList& list, int width, int height, TaskRunner& tasks) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawScene(list, width, height, tasks);
}

// Binds the offscreen target and leaves it bound, remaking it only when the size differs from the
// last capture's. An unchanged size still has its completeness checked again, so a target that
// failed once is not taken for a good one.
bool Renderer::ReadyOffscreen(int width, int height) {
    if (width == offscreenWidth_ && height == offscreenHeight_ && offscreenFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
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
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool Renderer::DrawToPixels(const DrawList& list, int width, int height, TaskRunner& tasks,
                            Pixels& out) {
    if (!ReadyOffscreen(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // A capture shows the frame as it stands: the effects' history does not move on.
    EffectsHistory kept = effects_;
    DrawScene(list, width, height, tasks);
    effects_ = std::move(kept);
    out.width = width;
    out.height = height;
    // Four bytes a pixel, so 1280 by 720 needs 3,686,400. Widening before multiplying keeps a
    // large capture from overflowing int.
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void Renderer::DrawBodies(Frame& frame) {
    // The depth test is still off here, so the glows leave no depth behind and whatever is drawn
    // later covers them.
    glows_.DrawGlows(frame);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    globes_.Draw(frame);
    meshes_.DrawOpaque(frame);
    smallBodies_.Draw(frame, pointDrawing);
    // From here on things are hidden by the solid bodies in front of them but write no depth, so
    // they blend with one another instead of cutting each other out.
    glDepthMask(GL_FALSE);
    meshes_.DrawTransparent(frame);
    bands_.Draw(frame, effects_);
    glows_.DrawSprites(frame, effects_);
    // Clearing the depth buffer obeys this mask, so DrawOverlay's clear would do nothing if it
    // stayed off.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Wraps the overlay's meshes in a draw list of their own, with the scene's camera and lights, and
// runs the mesh-drawing passes again. The effects history is not touched.
void Renderer::DrawOverlay(Frame& frame) {
    const DrawList& list = frame.list;
    if (list.overlay.empty()) return;
    overlay_.Clear();
    overlay_.screenWidth = list.screenWidth, overlay_.screenHeight = list.screenHeight;
    overlay_.time = list.time, overlay_.deltaTime = list.deltaTime;
    overlay_.camera = list.camera;
    overlay_.lights = list.lights;
    overlay_.meshes = list.overlay;
    Frame over{overlay_, frame.width, frame.height, frame.times, frame.tasks};
    // Dropping the scene's depth puts the overlay in front however far away its meshes are.
    glClear(GL_DEPTH_BUFFER_BIT);
    glows_.DrawGlows(over);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    globes_.Draw(over);
    meshes_.DrawOpaque(over);
    glDepthMask(GL_FALSE);
    meshes_.DrawTransparent(over);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::DrawScene(const DrawList& list, int width, int height, TaskRunner& tasks) {
    auto started = std::chrono::steady_clock::now();
    times_ = {};
    effects_.Advance(list);
    glViewport(0, 0, width, height);
    Color bg = list.camera.present ? list.camera.background : Color{0.01f, 0.01f, 0.03f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    // Must come before the clear, which skips the depth buffer while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Frame frame{list, width, height, times_, tasks};
    // Without a camera only the background and the interface are drawn.
    if (list.camera.present) {
        starfield_.Draw(frame);
        DrawBodies(frame);
        DrawOverlay(frame);
    }
    interface_.Draw(frame, pointer);
    glBindVertexArray(0);
    double total = MillisecondsSince(started);
    if (finishEachFrame) {
        auto finishing = std::chrono::steady_clock::now();
        glFinish();
        total += MillisecondsSince(finishing);
    }
    // What remains after the preparation counts as submitting: 5 ms in total with 2 ms of
    // preparing gives 3. The floor at zero guards against timer differences.
    times_.submitMs = std::max(0.0, total - times_.prepareMs);
}

}  // namespace orrery
