/*
 * Draws batches of small bodies, each split by the packer into traced spheres and points. Init
 * builds the programs and vertex arrays and settles whether points are painted by default; it has
 * to succeed before Draw. For each batch Draw packs, draws the spheres at once, then either draws
 * the points through GL or adds them to the painter's image. That image gathers the points of
 * every batch and reaches the screen in one draw at the end. The packer and painter are shared by
 * all batches, so the order of these steps matters.
 */
#include "platform/sdl/small_body_pass.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "platform/build_target.hpp"

#ifdef ORRERY_WEB
#include <emscripten.h>
#endif

#include "platform/log.hpp"
#include "platform/sdl/shader_sources.hpp"

namespace orrery {

namespace {

constexpr GLenum kProgramPointSize = 0x8642;  // GL_PROGRAM_POINT_SIZE, desktop GL only
constexpr bool kCanPaintPoints = true;
// Small bodies take the first two lights that reach them; their pixels are many.
constexpr int kSmallBodyLights = 2;

#ifdef ORRERY_WEB
// WebGL names itself "WebKit WebGL"; the driver beneath (SwiftShader where the browser has no
// GPU to use) is told by an extension where the browser has it.
EM_JS(char*, WebGlDriverName, (), {
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = String(info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : "");
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});

std::string DriverName() {
    char* name = WebGlDriverName();
    // The text was allocated on the C heap by the script, so it is copied before being freed here.
    std::string text = name;
    std::free(name);
    return text;
}
#else
std::string DriverName() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on an error, and a std::string can't be built from null; an empty
    // name matches no known rasteriser.
    return name ? name : "";
}
#endif

bool RasterisesInSoftware(const std::string& renderer) {
    std::string name = renderer;
    // Names are compared in lower case, so "SwiftShader" matches "swiftshader". Taking an unsigned
    // char matters because std::tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {"llvmpipe", "softpipe", "swiftshader"})
        if (name.find(known) != std::string::npos) return true;
    return false;
}

}  // namespace

// Returns an empty string on success, otherwise which program failed and why. A failure to ready
// the painted points is only logged, since GL points can stand in for them.
std::string SmallBodyPass::Init(const RenderContext& context) {
    namespace src = shader_sources;
    // Only the address is kept, so the context has to outlive this pass's drawing.
    context_ = &context;
    std::string failure =
        pointProgram_.Build(context.es, src::kRockPointVert, src::kRockPointFrag, false);
    if (!failure.empty()) return "small body " + failure;
    failure = sphereProgram_.Build(context.es, src::kRockSphereVert, src::kRockSphereFrag, true);
    if (!failure.empty()) return "traced small body " + failure;
    // Points: centre, radius as a half float, shade; the colour is the batch's.
    NewVertexArray(pointArray_);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(pointBuffer_));
    auto pointStride = static_cast<GLsizei>(sizeof(PackedPoint));
    FloatAttribute(shading::kSphere, 3, pointStride);
    glEnableVertexAttribArray(shading::kRadius);
    glVertexAttribPointer(shading::kRadius, 1, GL_HALF_FLOAT, GL_FALSE, pointStride,
                          reinterpret_cast<void*>(offsetof(PackedPoint, radius)));
    glEnableVertexAttribArray(shading::kShade);
    // GL_TRUE normalises the unsigned short, so the shader sees 0 to 65535 as 0 to 1.
    glVertexAttribPointer(shading::kShade, 1, GL_UNSIGNED_SHORT, GL_TRUE, pointStride,
                          reinterpret_cast<void*>(offsetof(PackedPoint, shade)));
    // Desktop GL sizes points from the shader only when asked; ES and WebGL always do.
    if (!context.es) glEnable(kProgramPointSize);
    // Bodies big on screen: the corners, then per instance a sphere and a look.
    NewVertexArray(sphereArray_);
    context.BindCorners();
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(sphereBuffer_));
    auto sphereStride = static_cast<GLsizei>(sizeof(PackedSphere));
    FloatAttribute(shading::kSphere, 4, sphereStride, 0, 1);
    FloatAttribute(shading::kLook, 4, sphereStride, 4, 1);
    glBindVertexArray(0);
    ReadyPainting(context);
    return "";
}

void SmallBodyPass::ReadyPainting(const RenderContext& context) {
    if (!kCanPaintPoints) return;
    // Without the painted points' program the GL points still draw everything.
    std::string failure = paintedProgram_.Build(context.es, shader_sources::kPaintedPointsVert,
                                                shader_sources::kPaintedPointsFrag, false);
    if (!failure.empty()) {
        Log::Warning("small bodies are drawn as GL points: " + failure);
        return;
    }
    glGenTextures(1, &paintedTexture_.Out());
    glBindTexture(GL_TEXTURE_2D, paintedTexture_);
    // An integer texture with mipmap filtering would be incomplete, and read as zeros.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    NewVertexArray(paintedArray_);
    context.BindCorners();
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(paintedRectBuffer_));
    FloatAttribute(shading::kSphere, 4, 0, 0, 1);
    glBindVertexArray(0);
    const char* asked = std::getenv("ORRERY_PAINTED_POINTS");
    // Any text but "0" turns painting on, even "false"; an unset or empty variable leaves the
    // choice to the driver's name.
    if (asked && *asked)
        paintsByDefault_ = std::string(asked) != "0";
    else
        paintsByDefault_ = RasterisesInSoftware(DriverName());
}

bool SmallBodyPass::Paints(PointDrawing how) const {
    // Holds even when Painted is asked for outright: without the program the answer is no, and
    // Draw falls back to GL points.
    if (!paintedProgram_.ready()) return false;
    return how == PointDrawing::Painted || (how == PointDrawing::Automatic && paintsByDefault_);
}

void SmallBodyPass::Draw(Frame& frame, PointDrawing how) {
    const DrawList& list = frame.list;
    if (list.impostors.empty()) return;
    ImpostorView view;
    view.view = list.camera.view;
    view.projection = list.camera.projection;
    view.screenHeight = static_cast<float>(frame.height);
    // A tie in depth keeps the body drawn first: a flat belt seen face on is all one depth,
    // and every later body there would be shaded for nothing.
    glDepthFunc(GL_LESS);
    // Decided once a frame, so that the packing order, every batch and the final draw agree on one
    // way.
    const bool painting = Paints(how);
    view.pointsNearToFar = !painting;
    if (painting) {
        PrepareTimer timer(frame.times);
        // Begin comes once, before the first batch is painted; calling it per batch would start
        // the shared image afresh each time.
        painter_.Begin(frame.width, frame.height, frame.tasks);
    }
    for (const ImpostorBatch& batch : list.impostors) {
        {
            // The inner scope ends the timer before any drawing, so only the packing counts here
            // as preparation.
            PrepareTimer timer(frame.times);
            packer_.Pack(batch.spheres, batch.seeds, view, list.time, frame.tasks);
        }
        // The big ones are the near ones: drawn first, they hide what is behind them.
        DrawSpheres(frame, batch);
        if (painting)
            PaintPoints(frame, batch);
        else
            DrawPoints(frame, batch);
    }
    // Comes after every batch has added its points. The image carries depth, so the points still
    // sort against the spheres already drawn.
    if (painting) DrawPainted(frame);
    // The early return for an empty list comes before the comparison is changed, so it has nothing
    // to put back.
    glDepthFunc(GL_LEQUAL);
}

void SmallBodyPass::UseBatch(GlProgram& p, Frame& frame, const ImpostorBatch& batch) {
    // glUniform calls write to the program in use, so this comes first; DrawSpheres also relies on
    // it for the uniforms it sets afterwards.
    p.Use();
    p.SetCamera(frame.list);
    glUniform1f(p.At("uPixelsPerUnit"), frame.PixelsPerUnit());
    const Color& c = batch.material.color;
    glUniform4f(p.At("uColor"), c.r, c.g, c.b, c.a);
    const Color& e = batch.material.emission;
    glUniform3f(p.At("uEmission"), e.r, e.g, e.b);
    // PaintPoints picks its lights with the same arguments, so a batch is lit by the same lights
    // whichever way its points are drawn.
    p.SetLights(PickLights(frame.list, 0, batch.layer, nullptr, kSmallBodyLights));
}

void SmallBodyPass::DrawSpheres(Frame& frame, const ImpostorBatch& batch) {
    const std::vector<PackedSphere>& spheres = packer_.spheres();
    if (spheres.empty()) return;
    GlProgram& p = sphereProgram_;
    UseBatch(p, frame, batch);
    glm::mat3 viewToWorld = frame.ViewToWorld();
    glUniformMatrix3fv(p.At("uViewToWorld"), 1, GL_FALSE, &viewToWorld[0][0]);
    int layer = context_->SurfaceLayer(batch.material.texture, "rock");
    glUniform1f(p.At("uSurfaceLayer"), static_cast<float>(layer));
    // Sampler 0 reads texture unit 0, where the surface array is bound just below.
    glUniform1i(p.At("uSurfaces"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, context_->surfaceArray);
    glBindVertexArray(sphereArray_);
    Stream(sphereBuffer_, spheres);
    // Six corners make the two triangles of a quad, repeated per sphere: 50 spheres are 300
    // vertices in one draw call.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(spheres.size()));
    ++frame.times.drawCalls;
}

void SmallBodyPass::DrawPoints(Frame& frame, const ImpostorBatch& batch) {
    const std::vector<PackedPoint>& points = packer_.points();
    if (points.empty()) return;
    UseBatch(pointProgram_, frame, batch);
    glBindVertexArray(pointArray_);
    Stream(pointBuffer_, points);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size()));
    ++frame.times.drawCalls;
}

void SmallBodyPass::PaintPoints(Frame& frame, const ImpostorBatch& batch) {
    const std::vector<PackedPoint>& points = packer_.points();
    if (points.empty()) return;
    // Painting is processor work, so it is timed as preparation and adds no draw call.
    PrepareTimer timer(frame.times);
    PointShading shading;
    shading.view = frame.list.camera.view;
    shading.projection = frame.list.camera.projection;
    shading.pixelsPerUnit = frame.PixelsPerUnit();
    shading.color = batch.material.color;
    shading.emission = batch.material.emission;
    shading.ambient = shading::kAmbient;
    LightSet lights = PickLights(frame.list, 0, batch.layer, nullptr, kSmallBodyLights);
    shading.lightCount = lights.count;
    // Both slots are copied whatever the count; lightCount tells the painter how many to use.
    for (int i = 0; i < kSmallBodyLights; ++i) {
        shading.lightPosition[i] = lights.positions[i];
        shading.lightColor[i] = lights.colors[i];
    }
    painter_.Paint(points, shading, frame.tasks);
}

void SmallBodyPass::DrawPainted(Frame& frame) {
    const std::vector<PaintedRect>& rects = painter_.painted();
    if (rects.empty()) return;
    const int width = painter_.width(), height = painter_.height();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, paintedTexture_);
    // The stored size starts at zero, so the first painted frame allocates the texture, and later
    // ones do so only when the size changes. Null data leaves the texels undefined, which is why
    // only uploaded rectangles may be drawn.
    if (width != paintedTextureWidth_ || height != paintedTextureHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32UI, width, height, 0, GL_RG_INTEGER, GL_UNSIGNED_INT,
                     nullptr);
        paintedTextureWidth_ = width, paintedTextureHeight_ = height;
    }
    // Only the rectangles painted this frame: the quads below cover nothing else.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    paintedRects_.clear();
    for (const PaintedRect& r : rects) {
        // The pixels lie row by row: at a width of 800, a rectangle starting at x 20, y 10 begins
        // at pixel 8020. Each 64-bit pixel fills the texture's two 32-bit channels.
        const std::uint64_t* first =
            painter_.pixels() + static_cast<std::size_t>(r.y0) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(r.x0);
        // x1 and y1 lie just past the rectangle, so x from 20 to 52 uploads 32 columns.
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RG_INTEGER,
                        GL_UNSIGNED_INT, first);
        paintedRects_.emplace_back(r.x0, r.y0, r.x1, r.y1);
    }
    // The row length is context-wide state and would skew later uploads if it stayed set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GlProgram& p = paintedProgram_;
    p.Use();
    glUniform2f(p.At("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.At("uPainted"), 0);
    glBindVertexArray(paintedArray_);
    Stream(paintedRectBuffer_, paintedRects_);
    // One quad instance per rectangle, so all batches' points cost a single draw call.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(paintedRects_.size()));
    ++frame.times.drawCalls;
}

}  // namespace orrery
