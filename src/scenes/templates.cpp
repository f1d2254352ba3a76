#include "scenes/templates.hpp"

#include "simulation/bodies.hpp"
#include "simulation/display_options.hpp"
#include "visuals/effects.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

namespace {

// Merge bursts and supernova shells flash; with less motion asked for they are drawn at half
// their brightness.
float EffectBrightness() {
    return DisplayOptions::reducedMotion ? 0.5f : 1.0f;
}

SceneObject* MakeEffect(World& world, const char* name, Mesh mesh, Color color,
                        Look look = Look::Surface, float meshRadius = 0.5f) {
    SceneObject* effect = world.CreateTemplate(name);
    auto* renderer = effect->AddComponent<MeshRenderer>();
    renderer->material.color = color;
    renderer->material.look = look;
    renderer->mesh = mesh;
    renderer->meshRadius = meshRadius;
    return effect;
}

void MakeRingsTemplate(World& world, BodyTemplates& e) {
    // The template itself lies flat: its plane is tilted in a child, so that a copy turned
    // 180 degrees about x shows the same plane from its other side.
    e.rings = world.CreateTemplate("Rings");
    SceneObject* plane = world.CreateObject("Rings", &e.rings->transform);
    plane->transform.localRotation = Euler(70, 0, 0);
    auto* renderer = plane->AddComponent<MeshRenderer>();
    renderer->material.color = {0.85f, 0.78f, 0.6f, 0.8f};
    renderer->material.look = Look::Rings;
    renderer->mesh = Mesh::Ring;
    // Scaled to 0.2 under their planet: the outer edge at about 2.2 disc radii.
    renderer->meshRadius = 3.3f;
}

void MakeEffectTemplates(World& world, BodyTemplates& e) {
    // A star's glow reaches a little over twice its disc (0.3 per unit of scale).
    e.halo = MakeEffect(world, "Halo", Mesh::Disc, {1, 0.9f, 0.6f, 0.35f}, Look::Glow, 0.7f);
    auto* glow = e.halo->AddComponent<PointLight>();
    glow->range = 1.6f;
    glow->intensity = 1;

    MakeRingsTemplate(world, e);

    e.flare = MakeEffect(world, "Flare", Mesh::None, {1, 1, 1, 1});
    auto* sparks = e.flare->AddComponent<Particles>();
    sparks->startLifetime = 0.8f;
    sparks->emissionRate = 40;
    sparks->startSpeed = 0.2f;
    sparks->startSize = 0.12f;
    sparks->spread = 20;
    // The flare sits half a scale from the star's centre, outside the disc (0.3 of a scale),
    // and carries half its scale: the sparks leave from the disc's rim, reaching back in.
    sparks->emitterOffset = {0, -0.4f, 0};
    e.flare->AddComponent<FlareScript>();

    e.supernova = MakeEffect(world, "Supernova", Mesh::Sphere,
                             {0.7f, 0.85f, 1, 0.5f * EffectBrightness()}, Look::Shell, 0.3f);
    e.supernova->AddComponent<Supernova>();

    // A little wider than the collapsed star's black disc, a tenth of a unit across.
    e.blackHole =
        MakeEffect(world, "Black Hole", Mesh::Disc, {0.05f, 0, 0.1f, 1}, Look::BlackHole, 0.2f);
    e.blackHole->transform.localScale = Vector3(0.6f);
    e.blackHole->AddComponent<BlackHole>();
}

}  // namespace

void BodyTemplates::LinkEffects(Planet& planet) const {
    planet.look = &BodyLook::Instance();
    planet.halo = halo;
    planet.rings = rings;
    planet.flare = flare;
    planet.supernova = supernova;
    planet.blackHole = blackHole;
}

void AddBodyTrail(SceneObject& body) {
    auto* trail = body.AddComponent<Trail>();
    trail->time = 3;
    trail->width = kTrailWidthPerScale;
    trail->widthFollowsScale = true;
    trail->minWidthPoints = kTrailMinPoints;
}

BodyTemplates MakeBodyTemplates(World& world) {
    BodyTemplates t{};
    MakeEffectTemplates(world, t);

    t.planet = world.CreateTemplate("Planet");
    auto* surface = t.planet->AddComponent<MeshRenderer>();
    surface->material.color = {0.6f, 0.7f, 0.9f, 1};
    surface->meshRadius = kBodyMeshRadius;
    surface->minRadiusPoints = kBodyMinPoints;
    AddBodyTrail(*t.planet);
    t.LinkEffects(*t.planet->AddComponent<Planet>());

    t.asteroid = world.CreateTemplate("Asteroid");
    t.asteroid->transform.localScale = Vector3(0.05f);
    auto* rock = t.asteroid->AddComponent<MeshRenderer>();
    rock->mesh = Mesh::Impostor;
    // Asteroids and comets touch as points: they are drawn as small as a dot may be, and
    // smaller than the smallest planet's disc (0.03) when the camera comes close.
    rock->meshRadius = 0.4f;
    rock->minRadiusPoints = kBodyMinPoints;
    rock->material = Material{{0.6f, 0.55f, 0.5f, 1}, "rock"};
    t.asteroid->AddComponent<AsteroidRecord>();

    t.comet = world.CreateTemplate("Comet");
    t.comet->transform.localScale = Vector3(0.08f);
    auto* head = t.comet->AddComponent<MeshRenderer>();
    head->mesh = Mesh::Impostor;
    head->meshRadius = 0.25f;
    head->minRadiusPoints = kBodyMinPoints;
    head->material = Material{{0.8f, 0.95f, 1, 1}, "ice", {0.5f, 0.6f, 0.7f, 1}};
    auto* tail = t.comet->AddComponent<Particles>();
    tail->shape = ParticleShape::Band;
    tail->startColor = {0.6f, 0.85f, 1, 0.8f};
    tail->emissionRate = 60;
    tail->direction = {1, 0, 0};  // the comet turns its +x away from the sun's pull
    tail->spread = 6;
    tail->startSize = 1.2f;
    tail->startSpeed = 1.5f;
    t.comet->AddComponent<Comet>();

    t.explosion = world.CreateTemplate("Explosion");
    auto* burst = t.explosion->AddComponent<Particles>();
    burst->startColor = {1, 0.7f, 0.3f, EffectBrightness()};
    burst->startLifetime = 1;
    burst->emissionRate = 200;
    burst->startSpeed = 2;
    burst->direction = Vector3(0.0f);
    burst->startSize = 0.12f;
    return t;
}

}  // namespace orrery
