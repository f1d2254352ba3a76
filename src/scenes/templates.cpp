#include "scenes/templates.hpp"

#include "platform/physics.hpp"
#include "simulation/bodies.hpp"
#include "visuals/effects.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

namespace {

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

void MakeEffectTemplates(World& world, BodyTemplates& e) {
    // A star's glow reaches a little over twice its radius (3 per unit of scale).
    e.halo = MakeEffect(world, "Halo", Mesh::Disc, {1, 0.9f, 0.6f, 0.35f}, Look::Glow, 7);
    auto* glow = e.halo->AddComponent<PointLight>();
    glow->range = 1.6f;
    glow->intensity = 1;

    // Rings are scaled to 0.2 under their planet: their outer edge at about 2.2 planet radii.
    e.rings = MakeEffect(world, "Rings", Mesh::Ring, {0.85f, 0.78f, 0.6f, 0.8f}, Look::Rings, 33);
    e.rings->transform.localRotation = Euler(70, 0, 0);

    e.flare = MakeEffect(world, "Flare", Mesh::None, {1, 1, 1, 1});
    auto* sparks = e.flare->AddComponent<Particles>();
    sparks->startLifetime = 0.8f;
    sparks->emissionRate = 40;
    sparks->startSpeed = 1.2f;
    sparks->startSize = 0.45f;
    sparks->spread = 20;
    // The flare sits half a scale from the star's centre and carries half its scale; the
    // sparks leave from the surface, three scales out.
    sparks->emitterOffset = {0, 5, 0};
    e.flare->AddComponent<FlareScript>();

    e.supernova =
        MakeEffect(world, "Supernova", Mesh::Sphere, {0.7f, 0.85f, 1, 0.5f}, Look::Shell, 3);
    e.supernova->AddComponent<Supernova>();

    e.blackHole =
        MakeEffect(world, "Black Hole", Mesh::Disc, {0.05f, 0, 0.1f, 1}, Look::BlackHole, 2);
    e.blackHole->transform.localScale = Vector3(0.6f);
    e.blackHole->AddComponent<BlackHole>();
}

}  // namespace

void AddPickSphere(SceneObject& body) {
    // Three times the drawn radius, so that the smallest planets can still be tapped.
    auto* pick = body.AddComponent<Collider>();
    pick->isTrigger = true;
    pick->radius = 1.5f;
}

void BodyTemplates::LinkEffects(Planet& planet) const {
    planet.look = &BodyLook::Instance();
    planet.halo = halo;
    planet.rings = rings;
    planet.flare = flare;
    planet.supernova = supernova;
    planet.blackHole = blackHole;
}

BodyTemplates MakeBodyTemplates(World& world) {
    BodyTemplates t{};
    MakeEffectTemplates(world, t);

    t.planet = world.CreateTemplate("Planet");
    auto* surface = t.planet->AddComponent<MeshRenderer>();
    surface->material.color = {0.6f, 0.7f, 0.9f, 1};
    surface->meshRadius = kBodyMeshRadius;
    t.planet->AddComponent<Trail>()->time = 3;
    t.LinkEffects(*t.planet->AddComponent<Planet>());
    AddPickSphere(*t.planet);

    t.asteroid = world.CreateTemplate("Asteroid");
    t.asteroid->transform.localScale = Vector3(0.05f);
    auto* rock = t.asteroid->AddComponent<MeshRenderer>();
    rock->mesh = Mesh::Impostor;
    rock->meshRadius = 1.2f;
    rock->material = Material{{0.6f, 0.55f, 0.5f, 1}, "rock"};
    t.asteroid->AddComponent<AsteroidRecord>();

    t.comet = world.CreateTemplate("Comet");
    t.comet->transform.localScale = Vector3(0.08f);
    auto* head = t.comet->AddComponent<MeshRenderer>();
    head->mesh = Mesh::Impostor;
    head->meshRadius = 1.5f;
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
    burst->startColor = {1, 0.7f, 0.3f, 1};
    burst->startLifetime = 1;
    burst->emissionRate = 200;
    burst->startSpeed = 2;
    burst->direction = Vector3(0.0f);
    burst->startSize = 0.12f;
    return t;
}

}  // namespace orrery
