// The look of a body, set up once when it is created, and the timed flares of stars.
#include <algorithm>
#include <cmath>

#include "platform/float_functions.hpp"
#include "platform/random.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "visuals/effects.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {

namespace {

void SetUpDisplayBody(Planet& p) {
    if (p.isStar) {
        if (Transform* haloChild = p.transform().Find("Halo")) p.newHalo = &haloChild->gameObject();
        p.trailRenderer = p.GetComponent<Trail>();
    } else if (Trail* trail = p.GetComponent<Trail>()) {
        p.world().Destroy(trail);
    }
    p.isReady = true;
}

void SetUpSimulatedBody(Planet& p) {
    p.trailRenderer = p.GetComponent<Trail>();
    if (!p.trailRenderer) return;
    Color trail{p.trailColor.x, p.trailColor.y, p.trailColor.z, 1};
    p.trailRenderer->startColor = p.trailRenderer->endColor = trail;
    if (p.planetMaterial && p.meshRenderer) p.meshRenderer->material = *p.planetMaterial;
    if (p.isStar) {
        auto* light = p.gameObject().AddComponent<PointLight>();
        light->intensity = 1.2f;
        light->range = 50;
        light->color = Color{1, 1, 1, 1};
        light->cullingLayer = 0;  // "Default"
        if (!p.halo) return;
        p.newHalo = p.world().Instantiate(*p.halo, p.transform().position(), Identity());
        p.newHalo->transform.SetParent(&p.transform(), true);
        ShowClassGlow(p);
    }
    p.transform().localScale = Vector3(p.scale);
    if (p.title == "Saturn") {
        if (!p.rings) return;
        for (int copy = 0; copy < 2; ++copy) {
            SceneObject* ring = p.world().Instantiate(*p.rings, p.transform().position(),
                                                      p.rings->transform.localRotation);
            ring->transform.SetParent(&p.transform(), true);
            ring->transform.localScale = Vector3(0.2f);
            if (copy == 1) ring->transform.localRotation = Euler(180, 0, 0);
        }
    }
    p.Place(true);
    p.isReady = true;
}

void ShowFlare(Planet& p) {
    int angle = Random::Range(0, 360);
    if (!p.flare) return;
    SceneObject* copy = p.world().Instantiate(*p.flare, p.transform().position(), Identity());
    copy->transform.localScale = Vector3(p.scale / 2, p.scale / 2, 1);
    if (auto* particles = copy->GetComponent<Particles>()) {
        if (p.meshRenderer) particles->startColor = p.meshRenderer->material.color;
    }
    float radians = static_cast<float>(angle) * kDeg2Rad;
    if (auto* follower = copy->GetComponent<FlareScript>()) {
        follower->parentObj = &p.gameObject();
        follower->xOffset = Cos(radians) * p.scale / 2;
        follower->yOffset = Sin(radians) * p.scale / 2;
    }
    copy->transform.Rotate({0, 0, static_cast<float>(angle) - 90});
}

}  // namespace

const BodyLook& BodyLook::Instance() {
    static const BodyLook look;
    return look;
}

void BodyLook::SetUp(Planet& p) const {
    if (p.fromDock) {
        SetUpDisplayBody(p);
        return;
    }
    SetUpSimulatedBody(p);
}

void BodyLook::Update(Planet& p) const {
    if (!p.isStar || p.dockStar) return;
    p.curFlareTime += Time::deltaTime;
    if (p.curFlareTime >= p.nextFlare) {
        ShowFlare(p);
        p.curFlareTime = 0;
        p.nextFlare = p.flareRate / 2 + Random::Range(0.1f, p.flareRate / 2);
    }
}

TailPose TailOf(const Comet& comet) {
    float angle = Atan2(comet.cy, comet.cx) * kRad2Deg;
    float pull = std::sqrt(comet.cx * comet.cx + comet.cy * comet.cy);
    float strength = std::min(Exp(Pow(pull, 0.25f) / 6), 10.0f);
    return {strength, angle};
}

void TurnTail(Comet& comet) {
    TailPose pose = TailOf(comet);
    ShowTail(comet, pose.strength, pose.angle);
}

void ShowTail(Comet& comet, float strength, float angle) {
    if (auto* particles = comet.GetComponent<Particles>())
        particles->startLifetime = strength / 3 - 1;
    comet.transform().SetRotation(AngleAxis(angle + 180, {0, 0, 1}));
}

}  // namespace orrery
