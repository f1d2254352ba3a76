#include "platform/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/screen.hpp"
#include "platform/task_runner.hpp"
#include "platform/text_layout.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {

DrawId IdOf(const Component& component) {
    const SceneObject& object = component.gameObject();
    return (static_cast<DrawId>(object.HandleGeneration()) << 32) | object.HandleIndex();
}

void AddCamera(const World& world, DrawCamera& out) {
    out = DrawCamera{};
    Camera* camera = world.mainCamera();
    if (!camera) return;
    out.present = true;
    out.view = camera->ViewMatrix();
    out.projection = camera->ProjectionMatrix();
    out.position = camera->transform().position();
    out.background = camera->background;
}

// The smallest world radius that spans a number of points at a point of the world: it grows
// with the distance along the camera's view. Without a camera or a screen nothing is raised.
class RadiusFloor {
  public:
    RadiusFloor(const DrawList& list, float points) {
        float pixelsPerDepth =
            list.camera.projection[1][1] * static_cast<float>(list.screenHeight) / 2;
        if (!list.camera.present || points <= 0 || !(pixelsPerDepth > 0)) return;
        const Matrix4& view = list.camera.view;
        depthRow_ = Vector4(view[0][2], view[1][2], view[2][2], view[3][2]);
        perDepth_ = points * Screen::pixelRatio / pixelsPerDepth;
    }
    float Raise(Vector3 centre, float radius) const {
        if (perDepth_ == 0) return radius;
        float depth = glm::dot(depthRow_, Vector4(centre, 1));
        return std::max(radius, perDepth_ * depth);
    }

  private:
    Vector4 depthRow_{0.0f};
    float perDepth_ = 0;
};

float TrailWidth(const DrawList& list, const Trail& trail) {
    const Transform& t = trail.transform();
    float width = trail.width;
    if (trail.widthFollowsScale) {
        Vector3 scale = t.lossyScale();
        width *= std::max(std::abs(scale.x), std::abs(scale.y));
    }
    return 2 * RadiusFloor(list, trail.minWidthPoints / 2).Raise(t.position(), width / 2);
}

ImpostorBatch& BatchFor(std::vector<ImpostorBatch>& batches, const Material& material, int layer) {
    for (ImpostorBatch& batch : batches) {
        if (batch.layer == layer && batch.material == material) return batch;
    }
    batches.push_back({material, layer, {}, {}});
    return batches.back();
}

void AddMeshes(const World& world, DrawList& list) {
    Camera* camera = world.mainCamera();
    const int overlayLayer = camera ? camera->overlayLayer : -1;
    for (MeshRenderer* renderer : world.registries().meshes) {
        if (renderer->mesh == Mesh::None || !World::IsLive(*renderer)) continue;
        const Transform& t = renderer->transform();
        int layer = renderer->gameObject().layer;
        if (renderer->mesh == Mesh::Impostor) {
            Vector3 scale = t.lossyScale();
            float radius = renderer->meshRadius * std::max(std::abs(scale.x), std::abs(scale.y));
            radius = RadiusFloor(list, renderer->minRadiusPoints).Raise(t.position(), radius);
            ImpostorBatch& batch = BatchFor(list.impostors, renderer->material, layer);
            batch.spheres.emplace_back(t.position(), radius);
            // Objects and swarm members take their serials from one count: no two share one.
            batch.seeds.push_back(static_cast<std::uint32_t>(renderer->gameObject().serial()));
            continue;
        }
        // The renderer's meshes have radius 1.
        Matrix4 world = t.LocalToWorldMatrix();
        float size = renderer->meshRadius;
        if (renderer->mesh == Mesh::Sphere && renderer->minRadiusPoints > 0) {
            Vector3 scale = t.lossyScale();
            float radius = size * std::max(std::abs(scale.x), std::abs(scale.y));
            float raised = RadiusFloor(list, renderer->minRadiusPoints).Raise(t.position(), radius);
            if (radius > 0) size *= raised / radius;
        }
        world[0] *= size;
        world[1] *= size;
        world[2] *= size;
        auto& into = layer == overlayLayer ? list.overlay : list.meshes;
        into.push_back({IdOf(*renderer), renderer->mesh, renderer->material, world, layer});
    }
}

// One seed a member, from the swarm's runs.
void AddSeeds(const ImpostorSwarm& swarm, std::vector<std::uint32_t>& seeds) {
    const std::size_t count = swarm.positions.size();
    const std::size_t first = seeds.size();
    seeds.resize(first + count);
    std::uint32_t* out = seeds.data() + first;
    std::size_t member = 0;
    auto seedUpTo = [&](std::size_t end, std::size_t runStart, std::uint32_t runSeed) {
        end = std::min(end, count);
        std::uint32_t seed = runSeed + static_cast<std::uint32_t>(member - runStart);
        for (; member < end; ++member)
            out[member] = seed++;
    };
    const std::vector<SeedRun>& runs = swarm.seeds;
    seedUpTo(runs.empty() ? count : runs.front().member, 0, 0);
    for (std::size_t r = 0; r < runs.size(); ++r)
        seedUpTo(r + 1 < runs.size() ? runs[r + 1].member : count, runs[r].member, runs[r].seed);
}

// Enough members a chunk that handing one out costs little beside placing them.
constexpr std::size_t kMembersPerChunk = 16384;

// Each member's sphere depends on that member alone, so the chunks fill their places in any
// order on any number of threads.
void AddMembers(const World& world, const ImpostorSwarm& swarm, const RadiusFloor& floor,
                float radius, std::vector<Vector4, UnsetWhenGrown<Vector4>>& spheres) {
    const std::vector<Vector3>& positions = swarm.positions;
    const std::size_t first = spheres.size();
    spheres.resize(first + positions.size());
    const Transform& t = swarm.transform();
    // Every transform up the chain leaves a point where it is.
    const bool inPlace = t.IsIdentityChain();
    world.tasks().ParallelFor(
        positions.size(), kMembersPerChunk, [&](std::size_t, std::size_t begin, std::size_t end) {
            Vector4* out = spheres.data() + first;
            for (std::size_t i = begin; i < end; ++i) {
                Vector3 at = inPlace ? positions[i] : t.TransformPoint(positions[i]);
                out[i] = Vector4(at, floor.Raise(at, radius));
            }
        });
}

void AddSwarms(const World& world, DrawList& list) {
    for (ImpostorSwarm* swarm : world.registries().swarms) {
        if (!World::IsLive(*swarm)) continue;
        if (swarm->place) swarm->place(*swarm);
        if (swarm->positions.empty()) continue;
        const Transform& t = swarm->transform();
        Vector3 scale = t.lossyScale() * swarm->memberScale;
        float radius = swarm->meshRadius * std::max(std::abs(scale.x), std::abs(scale.y));
        const RadiusFloor floor(list, swarm->minRadiusPoints);
        ImpostorBatch& batch = BatchFor(list.impostors, swarm->material, swarm->gameObject().layer);
        AddSeeds(*swarm, batch.seeds);
        AddMembers(world, *swarm, floor, radius, batch.spheres);
    }
}

void AddEffects(const World& world, DrawList& list) {
    const Registries& r = world.registries();
    for (PointLight* light : r.lights) {
        if (!World::IsLive(*light)) continue;
        list.lights.push_back({IdOf(*light), light->transform().position(), light->color,
                               light->intensity, light->range, light->cullingLayer});
    }
    for (Trail* trail : r.trails) {
        if (!World::IsLive(*trail)) continue;
        const Transform& t = trail->transform();
        list.trails.push_back({IdOf(*trail), t.position(), trail->startColor, trail->endColor,
                               trail->time, TrailWidth(list, *trail)});
    }
    for (Particles* emitter : r.particles) {
        if (!World::IsLive(*emitter)) continue;
        const Transform& t = emitter->transform();
        list.particles.push_back(
            {IdOf(*emitter), t.position(), t.rotation(), t.lossyScale(), *emitter});
    }
    for (Line* line : r.lines) {
        if (!World::IsLive(*line) || line->points.empty()) continue;
        list.lines.push_back({IdOf(*line), line->points, line->color, line->width});
    }
}

// A button shows through the image on its object when it has one, else as a plain panel.
void AddInterface(const World& world, DrawList& list) {
    for (UIElement* element : world.registries().interface) {
        if (!World::IsLive(*element)) continue;
        UIDraw item;
        item.id = IdOf(*element);
        item.rect = element->Rect();
        item.color = element->color;
        SceneObject& object = element->gameObject();
        if (auto* text = dynamic_cast<Text*>(element)) {
            if (text->text.empty()) continue;
            item.kind = UIKind::Text;
            item.text = DrawnText(*text);
            item.fontSize = text->fontSize * Screen::pixelRatio;
            item.align = text->align;
        } else if (auto* image = dynamic_cast<Image*>(element)) {
            item.kind = UIKind::Image;
            item.sprite = image->sprite;
            item.picture = image->picture;
            item.pressable = object.GetComponent<Button>() != nullptr;
        } else if (dynamic_cast<Button*>(element)) {
            if (object.GetComponent<Image>()) continue;
            item.kind = UIKind::Panel;
            item.pressable = true;
        }
        list.interface.push_back(std::move(item));
    }
    if (const Button* focused = world.keyboardFocus().focused()) {
        UIDraw ring;
        ring.id = IdOf(*focused);
        ring.kind = UIKind::FocusRing;
        ring.rect = KeyboardFocus::RingAround(*focused);
        list.interface.push_back(std::move(ring));
    }
}

}  // namespace

void DrawList::Clear() {
    camera = DrawCamera{};
    meshes.clear();
    overlay.clear();
    // Batches stay with their memory; the ones left empty after a frame's meshes go.
    for (ImpostorBatch& batch : impostors) {
        batch.spheres.clear();
        batch.seeds.clear();
    }
    lights.clear();
    trails.clear();
    particles.clear();
    lines.clear();
    interface.clear();
}

void BuildDrawList(const World& world, DrawList& list) {
    list.Clear();
    list.screenWidth = Screen::width;
    list.screenHeight = Screen::height;
    list.pixelRatio = Screen::pixelRatio;
    list.time = Time::time;
    list.deltaTime = Time::unscaledDeltaTime;
    AddCamera(world, list.camera);
    AddMeshes(world, list);
    AddSwarms(world, list);
    std::erase_if(list.impostors, [](const ImpostorBatch& b) { return b.spheres.empty(); });
    AddEffects(world, list);
    AddInterface(world, list);
}

}  // namespace orrery
