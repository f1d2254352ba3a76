/*
 * Gathers the globes of a draw list into three parallel instance arrays, chooses lights for the
 * layers those globes use, and draws them all with one instanced call. Init must succeed before
 * Draw, and the context it is given must outlive the pass, since only its address is kept. Within
 * Draw, Collect has to run before SetUniforms, because PickLights reads the layers Collect found.
 */
#include "platform/sdl/globe_pass.hpp"

#include <algorithm>

#include "platform/sdl/shader_sources.hpp"

namespace orrery {

using shading::SurfaceMode;

std::string GlobePass::Init(const RenderContext& context) {
    context_ = &context;
    std::string failure =
        program_.Build(context.es, shader_sources::kGlobeVert, shader_sources::kGlobeFrag, false);
    if (!failure.empty()) return "globe " + failure;
    NewVertexArray(array_);
    context.BindCorners();
    // A GL attribute records the array buffer bound at the moment it is set, so each buffer is
    // bound just before its own attribute.
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(spheres_));
    FloatAttribute(shading::kSphere, 4, 0, 0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(colors_));
    FloatAttribute(shading::kColor, 4, 0, 0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(looks_));
    FloatAttribute(shading::kLook, 4, 0, 0, 1);
    glBindVertexArray(0);
    return "";
}

void GlobePass::Collect(const DrawList& list) {
    // Each globe adds one entry to each of the three data arrays, so the same index describes the
    // same globe in all of them. Clearing keeps their memory for the next frame.
    sphereData_.clear(), colorData_.clear(), lookData_.clear(), layers_.clear();
    for (const MeshDraw& mesh : list.meshes) {
        if (!IsGlobe(mesh)) continue;
        SurfaceMode mode = SurfaceMode::Star;
        float surface = 0;
        if (ShadingOf(mesh) == Shading::Surface) {
            const std::string& name = mesh.material.texture;
            surface = static_cast<float>(context_->SurfaceLayer(name, "rocky"));
            // Tinted is tested first, so a texture that is both tinted and clouded is drawn as
            // Tinted.
            mode = context_->SurfaceTinted(name, "rocky")
                       ? SurfaceMode::Tinted
                       : (context_->SurfaceClouded(name) ? SurfaceMode::Clouded
                                                         : SurfaceMode::OwnColours);
        }
        sphereData_.emplace_back(CentreOf(mesh.world), RadiusOf(mesh.world));
        colorData_.push_back(mesh.material.color);
        lookData_.emplace_back(surface, static_cast<float>(mode), shading::Spin(mesh.id, list.time),
                               static_cast<float>(mesh.layer));
        if (std::find(layers_.begin(), layers_.end(), mesh.layer) == layers_.end())
            layers_.push_back(mesh.layer);
    }
}

// A layer that no light names gets the fallback key light; then the strongest lights first:
// a star's reach counts, a halo's small glow comes last.
GlobePass::GlobeLights GlobePass::PickLights(const DrawList& list) const {
    GlobeLights lights;
    // Fallback lights take their slots before any real light. A light on layer -1 does not count
    // as naming a layer: with globes on layers 0 and 2 and lights on -1 and 2, layer 0 still gets
    // a fallback.
    for (int layer : layers_) {
        bool named = std::any_of(list.lights.begin(), list.lights.end(),
                                 [layer](const LightDraw& l) { return l.cullingLayer == layer; });
        if (named || lights.count == shading::kGlobeLights) continue;
        lights.positions[lights.count] = shading::FallbackLightPosition(list.camera.view);
        lights.colors[lights.count] = shading::FallbackLightColor();
        lights.colors[lights.count].w = static_cast<float>(layer);
        ++lights.count;
    }
    std::vector<const LightDraw*> strongest;
    for (const LightDraw& light : list.lights)
        strongest.push_back(&light);
    // Range 100 at intensity 1 (100) goes before range 10 at intensity 3 (30). Equal lights keep
    // their list order, so the choice among them is the same for the same list.
    std::stable_sort(strongest.begin(), strongest.end(),
                     [](const LightDraw* a, const LightDraw* b) {
                         return a->range * a->intensity > b->range * b->intensity;
                     });
    for (const LightDraw* light : strongest) {
        if (lights.count == shading::kGlobeLights) break;
        float i = light->intensity;
        lights.positions[lights.count] = Vector4(light->position, light->range);
        lights.colors[lights.count] =
            Vector4(light->color.r * i, light->color.g * i, light->color.b * i,
                    static_cast<float>(light->cullingLayer));
        ++lights.count;
    }
    return lights;
}

void GlobePass::SetUniforms(Frame& frame) {
    const DrawList& list = frame.list;
    GlobeLights lights = PickLights(list);
    GlProgram& g = program_;
    g.Use();
    g.SetCamera(list);
    glm::mat3 viewToWorld = frame.ViewToWorld();
    glUniformMatrix3fv(g.At("uViewToWorld"), 1, GL_FALSE, &viewToWorld[0][0]);
    glUniform3f(g.At("uEye"), list.camera.position.x, list.camera.position.y,
                list.camera.position.z);
    glUniform1f(g.At("uPixelsPerUnit"), frame.PixelsPerUnit());
    glUniform4fv(g.At("uLightPos"), shading::kGlobeLights, &lights.positions[0].x);
    glUniform4fv(g.At("uLightColor"), shading::kGlobeLights, &lights.colors[0].x);
    // The arrays go up whole, and the count is capped here; what the cap leaves out is the end of
    // the array, which was filled last.
    glUniform1i(g.At("uLightCount"), std::min(lights.count, shading::kGlobeLightsUsed));
    glUniform1f(g.At("uCloudLayer"), static_cast<float>(context_->SurfaceLayer("clouds", "")));
    glUniform1f(g.At("uStarLayer"), static_cast<float>(context_->SurfaceLayer("star", "")));
    glUniform1i(g.At("uSurfaces"), 0);
}

void GlobePass::Draw(Frame& frame) {
    {
        // The inner braces end the timer before any GL work, so it spans the gathering alone.
        PrepareTimer timer(frame.times);
        Collect(frame.list);
    }
    if (sphereData_.empty()) return;
    SetUniforms(frame);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, context_->surfaceArray);
    glBindVertexArray(array_);
    Stream(spheres_, sphereData_);
    Stream(colors_, colorData_);
    Stream(looks_, lookData_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sphereData_.size()));
    ++frame.times.drawCalls;
}

}  // namespace orrery
