// "attract": the idle showcase. Planets appear far behind the plane of play and fly past the
// viewer; a turning ring and a line of text ask for a click.
#include "frontend/attract.hpp"
#include "scenes/front_end_scenes.hpp"
#include "scenes/interface_layout.hpp"
#include "scenes/menu_content.hpp"
#include "scenes/templates.hpp"
#include "simulation/display_options.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

namespace {

// Where the showcase planets appear. With a drift of 0.03 units a frame towards the viewer
// each lives about 1400 frames before it passes z = -12, three units in front of the camera.
constexpr Vector3 kSpawnPoint{0, 0, 30};
// With less motion asked for, the showcase drifts at half speed (and each planet lives twice as
// long).
constexpr float kReducedDrift = 0.5f;
// The showcase drifts past the camera and never touches anything: it keeps a large look.
constexpr float kShowcaseMeshRadius = 3;

// From the smallest look to the largest, paired by index with the showcase's sizes.
const Material kLooks[] = {
    {{0.65f, 0.6f, 0.55f, 1}, "cratered"}, {{0.85f, 0.4f, 0.25f, 1}, "rocky"},
    {{0.3f, 0.5f, 0.9f, 1}, "earth"},      {{0.9f, 0.8f, 0.55f, 1}, "cloudy"},
    {{0.6f, 0.85f, 0.9f, 1}, "icy"},       {{0.3f, 0.45f, 0.95f, 1}, "icy"},
    {{0.85f, 0.7f, 0.55f, 1}, "banded"},
};

SceneObject* MakeShowcasePlanet(World& world) {
    SceneObject* planet = world.CreateTemplate("Planet");
    planet->transform.localPosition = kSpawnPoint;
    planet->AddComponent<MeshRenderer>()->meshRadius = kShowcaseMeshRadius;
    planet->AddComponent<Trail>();
    planet->AddComponent<Planet>()->look = &BodyLook::Instance();
    return planet;
}

SceneObject* MakePrompt(World& world) {
    SceneObject* prompt = world.CreateObject("Touch");
    prompt->transform.localPosition = {0, -2.2f, -8};
    prompt->transform.localScale = Vector3(0.6f);
    auto* ring = prompt->AddComponent<MeshRenderer>();
    ring->mesh = Mesh::Ring;
    ring->material.color = {0.8f, 0.9f, 1, 0.8f};
    ring->meshRadius = 1;
    return prompt;
}

}  // namespace

void BuildAttractScene(World& world) {
    MakeMenuCamera(world);
    Text* title = MakeMenuText(world, "Title", Anchor::Top, {0, -100}, "Orrery", 64);
    Text* prompt =
        MakeMenuText(world, "Prompt Text", Anchor::Bottom, {0, 80}, "Click anywhere to begin", 30);
    auto* attract = world.CreateObject("Attract")->AddComponent<Attract>();
    attract->gameObject().AddComponent<ColumnLayout>()->entries = {&title->gameObject(),
                                                                   &prompt->gameObject()};
    attract->planet = MakeShowcasePlanet(world);
    for (const Material& look : kLooks)
        attract->materials.push_back(look);
    attract->touch = MakePrompt(world);
    if (DisplayOptions::reducedMotion) attract->driftScale = kReducedDrift;
}

}  // namespace orrery
