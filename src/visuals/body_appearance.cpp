// The look of a body, set up once when it is created, and the timed flares of stars.
#include <cmath>

#include "platform/float_functions.hpp"
#include "platform/random.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "simulation/bodies.hpp"
#include "visuals/effects.hpp"

namespace orrery {

void Planet::Start() {
    meshRenderer = GetComponent<MeshRenderer>();
    radius = initRadius = 3 * scale;
    if (fromDock) {
        SetUpDisplayBody();
        return;
    }
    SetUpSimulatedBody();
}

void Planet::SetUpDisplayBody() {
    if (isStar) {
        if (Transform* haloChild = transform().Find("Halo")) newHalo = &haloChild->gameObject();
        trailRenderer = GetComponent<Trail>();
    } else if (Trail* trail = GetComponent<Trail>()) {
        world().Destroy(trail);
    }
    isReady = true;
}

void Planet::SetUpSimulatedBody() {
    trailRenderer = GetComponent<Trail>();
    if (!trailRenderer) return;
    Color trail{trailColor.x, trailColor.y, trailColor.z, 1};
    trailRenderer->startColor = trailRenderer->endColor = trail;
    if (planetMaterial && meshRenderer) meshRenderer->material = *planetMaterial;
    if (isStar) {
        auto* light = gameObject().AddComponent<PointLight>();
        light->intensity = 1.2f;
        light->range = 50;
        light->color = Color{1, 1, 1, 1};
        light->cullingLayer = 0;  // "Default"
        if (!halo) return;
        newHalo = world().Instantiate(*halo, transform().position(), Identity());
        newHalo->transform.SetParent(&transform(), true);
    }
    transform().localScale = Vector3(scale);
    if (title == "Saturn") {
        if (!rings) return;
        for (int copy = 0; copy < 2; ++copy) {
            SceneObject* ring =
                world().Instantiate(*rings, transform().position(), rings->transform.localRotation);
            ring->transform.SetParent(&transform(), true);
            ring->transform.localScale = Vector3(0.2f);
            if (copy == 1) ring->transform.localRotation = Euler(180, 0, 0);
        }
    }
    Place(true);
    isReady = true;
}

void Planet::Update() {
    if (!isStar || dockStar) return;
    curFlareTime += Time::deltaTime;
    if (curFlareTime >= nextFlare) {
        ShowFlare();
        curFlareTime = 0;
        nextFlare = flareRate / 2 + Random::Range(0.1f, flareRate / 2);
    }
}

void Planet::ShowFlare() {
    int angle = Random::Range(0, 360);
    if (!flare) return;
    SceneObject* copy = world().Instantiate(*flare, transform().position(), Identity());
    copy->transform.localScale = Vector3(scale / 2, scale / 2, 1);
    if (auto* particles = copy->GetComponent<Particles>()) {
        if (meshRenderer) particles->startColor = meshRenderer->material.color;
    }
    float radians = static_cast<float>(angle) * kDeg2Rad;
    if (auto* follower = copy->GetComponent<FlareScript>()) {
        follower->parentObj = &gameObject();
        follower->xOffset = Cos(radians) * scale / 2;
        follower->yOffset = Sin(radians) * scale / 2;
    }
    copy->transform.Rotate({0, 0, static_cast<float>(angle) - 90});
}

void Comet::UpdateTail(float strength, float angle) {
    if (auto* particles = GetComponent<Particles>()) particles->startLifetime = strength / 3 - 1;
    transform().SetRotation(AngleAxis(angle + 180, {0, 0, 1}));
}

}  // namespace orrery
