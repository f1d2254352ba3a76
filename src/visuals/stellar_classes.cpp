// A star's look follows its class: colour, lights and size between two rows of the table;
// past the last bound the collapse, with its supernova and black hole.
#include "platform/world.hpp"
#include "simulation/play_statistics.hpp"
#include "visuals/effects.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

namespace {

Color ClassColor(const StellarClass& c) {
    Vector3 colour = c.cur.color + (c.next.color - c.cur.color) * c.t;
    return {colour.x, colour.y, colour.z, 1};
}

// The disc is drawn at the radius at which the body touches, whatever its scale.
void FitDiscToRadius(Planet& p) {
    if (p.meshRenderer && p.scale != 0) p.meshRenderer->meshRadius = p.radius / (10 * p.scale);
}

void ShowClass(Planet& p, const StellarClass& c) {
    Color material = ClassColor(c);
    if (p.meshRenderer) p.meshRenderer->material.color = material;
    if (auto* light = p.GetComponent<PointLight>()) light->intensity = 2 * c.scale;
    if (!p.transform().children().empty()) {
        SceneObject& child = p.transform().children().front()->gameObject();
        if (auto* light = child.GetComponent<PointLight>()) light->range = 1.6f * c.scale;
    }
    TintHalo(p, material);
    p.transform().localScale = Vector3(c.scale);
    FitDiscToRadius(p);
}

void FollowWithBlackHole(Planet& p, Vector3 at) {
    if (!p.blackHole) return;
    SceneObject* visual = p.world().Instantiate(*p.blackHole, at, Identity());
    if (auto* follower = visual->GetComponent<BlackHole>()) follower->parentObj = &p.gameObject();
}

void ShowCollapse(Planet& p, Vector3 here) {
    if (p.meshRenderer) p.meshRenderer->material.color = Color{0, 0, 0, 1};
    p.transform().localScale = Vector3(0.01f);
    FitDiscToRadius(p);
    if (p.novad) return;
    if (p.supernova) p.world().Instantiate(*p.supernova, here, Identity());
    if (p.newHalo) p.world().Destroy(p.newHalo.get());
    if (p.trailRenderer) p.world().Destroy(p.trailRenderer.get());
    p.novad = true;
    FollowWithBlackHole(p, here);
    if (PlayStatistics* statistics = FindStatistics(p.world())) statistics->AddBlackHole();
}

}  // namespace

void TintHalo(Planet& p, Color colour) {
    if (!p.newHalo) return;
    if (auto* light = p.newHalo->GetComponent<PointLight>()) light->color = colour;
    if (auto* glow = p.newHalo->GetComponent<MeshRenderer>()) {
        Vector3 shown = glm::clamp(Vector3(colour.r, colour.g, colour.b), 0.0f, 1.0f);
        glow->material.color = {shown.x, shown.y, shown.z, glow->material.color.a};
    }
}

void ShowClassGlow(Planet& p) {
    if (std::optional<StellarClass> c = ClassOf(p.stars, p.mass)) TintHalo(p, ClassColor(*c));
}

void BodyLook::ShowMass(Planet& p, float m, Vector3 at) const {
    if (!p.isStar) return;
    if (std::optional<StellarClass> c = ClassOf(p.stars, m)) {
        ShowClass(p, *c);
    } else {
        ShowCollapse(p, at);
    }
}

void BodyLook::ShowCollapsed(Planet& p) const {
    if (p.meshRenderer) p.meshRenderer->material.color = Color{0, 0, 0, 1};
    p.transform().localScale = Vector3(p.scale);
    FitDiscToRadius(p);
    if (p.novad) return;
    if (p.newHalo) p.world().Destroy(p.newHalo.get());
    if (p.trailRenderer) p.world().Destroy(p.trailRenderer.get());
    p.novad = true;
    FollowWithBlackHole(p, p.transform().position());
}

}  // namespace orrery
