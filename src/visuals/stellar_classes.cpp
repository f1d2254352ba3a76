// A star's look follows its mass through seven classes; past the last bound it collapses into
// a black hole.
#include <algorithm>

#include "platform/world.hpp"
#include "simulation/bodies.hpp"
#include "simulation/play_statistics.hpp"
#include "visuals/effects.hpp"

namespace orrery {

const StarTable& StellarClasses() {
    static const StarTable table{
        Star(166600, 0.8f, {1, 0, 0}, 5),
        Star(266400, 0.9f, {1, 1, 0}, 10),
        Star(366300, 1.0f, {1, 1, 0}, 15),
        Star(566100, 1.5f, {1, 1, 0.67f}, 20),
        Star(1165500, 2.0f, {0.94f, 0.94f, 0.97f}, 30),
        Star(4995000, 3.0f, {0.53f, 0.87f, 0.93f}, 40),
        Star(13320000, 5.0f, {0.2f, 0.67f, 0.8f}, 60),
    };
    return table;
}

void Planet::UpdateMass(float m) {
    if (!isStar) return;
    int k = -1;
    for (std::size_t row = 0; row < stars.size(); ++row) {
        if (static_cast<float>(stars[row].mass) > m) {
            std::size_t cur = static_cast<std::size_t>(std::max(k, 0));
            ApplyClass(stars[cur], stars[cur + 1], m);
            return;
        }
        k = static_cast<int>(row);
    }
    Collapse();
}

void Planet::ApplyClass(const Star& cur, const Star& next, float m) {
    flareRate = cur.flareFreq + (next.size - cur.size) * (next.flareFreq - cur.flareFreq);
    float t = (m - static_cast<float>(cur.mass)) / static_cast<float>(next.mass - cur.mass);
    scale = cur.size + (next.size - cur.size) * t;
    radius = 3 * scale;
    Vector3 colour = cur.color + (next.color - cur.color) * t;
    Color material{colour.x, colour.y, colour.z, 1};
    if (meshRenderer) meshRenderer->material.color = material;
    if (auto* light = GetComponent<PointLight>()) light->intensity = 2 * scale;
    if (!transform().children().empty()) {
        SceneObject& child = transform().children().front()->gameObject();
        if (auto* light = child.GetComponent<PointLight>()) {
            light->range = 1.6f * scale;
            light->color = material;
        }
    }
    transform().localScale = Vector3(scale);
}

void Planet::ShowCollapsed() {
    if (meshRenderer) meshRenderer->material.color = Color{0, 0, 0, 1};
    transform().localScale = Vector3(scale);
    if (novad) return;
    if (newHalo) world().Destroy(newHalo.get());
    if (trailRenderer) world().Destroy(trailRenderer.get());
    novad = true;
    if (!blackHole) return;
    SceneObject* visual = world().Instantiate(*blackHole, transform().position(), Identity());
    if (auto* follower = visual->GetComponent<BlackHole>()) follower->parentObj = &gameObject();
}

void Planet::Collapse() {
    scale = 0.01f;
    radius = 1;
    if (meshRenderer) meshRenderer->material.color = Color{0, 0, 0, 1};
    transform().localScale = Vector3(0.01f);
    if (novad) return;
    Vector3 here = transform().position();
    if (supernova) world().Instantiate(*supernova, here, Identity());
    if (newHalo) world().Destroy(newHalo.get());
    if (trailRenderer) world().Destroy(trailRenderer.get());
    novad = true;
    if (blackHole) {
        SceneObject* visual = world().Instantiate(*blackHole, here, Identity());
        if (auto* follower = visual->GetComponent<BlackHole>()) follower->parentObj = &gameObject();
    }
    if (PlayStatistics* statistics = FindStatistics(world())) statistics->AddBlackHole();
}

}  // namespace orrery
