#include "scenes/templates.hpp"

#include "platform/physics.hpp"
#include "simulation/bodies.hpp"
#include "visuals/effects.hpp"

namespace orrery {

namespace {

SceneObject* MakeEffect(World& world, const char* name, Mesh mesh, Color color) {
    SceneObject* effect = world.CreateTemplate(name);
    effect->AddComponent<MeshRenderer>()->material.color = color;
    effect->GetComponent<MeshRenderer>()->mesh = mesh;
    return effect;
}

void MakeEffectTemplates(World& world, BodyTemplates& e) {
    e.halo = MakeEffect(world, "Halo", Mesh::Disc, {1, 0.9f, 0.6f, 0.35f});
    auto* glow = e.halo->AddComponent<PointLight>();
    glow->range = 1.6f;
    glow->intensity = 1;

    e.rings = MakeEffect(world, "Rings", Mesh::Ring, {0.85f, 0.78f, 0.6f, 0.8f});
    e.rings->transform.localRotation = Euler(70, 0, 0);

    e.flare = MakeEffect(world, "Flare", Mesh::None, {1, 1, 1, 1});
    auto* sparks = e.flare->AddComponent<Particles>();
    sparks->startLifetime = 0.8f;
    sparks->emissionRate = 40;
    sparks->startSpeed = 0.6f;
    e.flare->AddComponent<FlareScript>();

    e.supernova = MakeEffect(world, "Supernova", Mesh::Sphere, {0.7f, 0.85f, 1, 0.5f});
    e.supernova->AddComponent<Supernova>();

    e.blackHole = MakeEffect(world, "Black Hole", Mesh::Disc, {0.05f, 0, 0.1f, 1});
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
    t.planet->AddComponent<MeshRenderer>()->material.color = {0.6f, 0.7f, 0.9f, 1};
    t.planet->AddComponent<Trail>()->time = 3;
    t.LinkEffects(*t.planet->AddComponent<Planet>());
    AddPickSphere(*t.planet);

    t.asteroid = world.CreateTemplate("Asteroid");
    t.asteroid->transform.localScale = Vector3(0.05f);
    auto* rock = t.asteroid->AddComponent<MeshRenderer>();
    rock->mesh = Mesh::Impostor;
    rock->material = Material{{0.6f, 0.55f, 0.5f, 1}, "rock"};
    t.asteroid->AddComponent<Asteroid>();

    t.comet = world.CreateTemplate("Comet");
    t.comet->transform.localScale = Vector3(0.08f);
    auto* head = t.comet->AddComponent<MeshRenderer>();
    head->mesh = Mesh::Impostor;
    head->material = Material{{0.8f, 0.95f, 1, 1}, "ice", {0.5f, 0.6f, 0.7f, 1}};
    auto* tail = t.comet->AddComponent<Particles>();
    tail->startColor = {0.6f, 0.85f, 1, 0.8f};
    tail->emissionRate = 60;
    tail->direction = {1, 0, 0};  // the comet turns its +x away from the sun's pull
    tail->spread = 6;
    t.comet->AddComponent<Comet>();

    t.explosion = world.CreateTemplate("Explosion");
    auto* burst = t.explosion->AddComponent<Particles>();
    burst->startColor = {1, 0.7f, 0.3f, 1};
    burst->startLifetime = 1;
    burst->emissionRate = 200;
    burst->startSpeed = 2;
    burst->direction = Vector3(0.0f);
    return t;
}

}  // namespace orrery
