#include "frontend/attract.hpp"

#include <algorithm>

#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

namespace orrery {

void Attract::AddPlanet() {
    if (!planet || materials.empty()) return;
    const Transform& from = planet->transform;
    SceneObject* copy = world().Instantiate(*planet, from.position(), from.rotation());
    auto* body = copy->GetComponent<Planet>();
    if (!body) return;
    body->fromDock = true;
    body->isStar = false;
    // One look from at most seven, each paired with its size.
    int count = static_cast<int>(std::min(materials.size(), scales.size()));
    int i = Random::Range(0, count);
    if (auto* mesh = copy->GetComponent<MeshRenderer>()) {
        mesh->material = materials[static_cast<std::size_t>(i)];
    }
    copy->transform.SetRotation(Identity());
    copy->transform.localScale = Vector3(scales[static_cast<std::size_t>(i)] * 0.5f);
    float x = Random::Range(-0.004f, 0.004f);
    float y = Random::Range(-0.002f, 0.002f);
    body->dir = Vector3(x, y, -0.03f) * driftScale;
    planets.emplace_back(body);
}

// Movement is per frame, not per second: the showcase runs at the pace of the display.
void Attract::MovePlanets() {
    std::size_t marked = planets.size();
    for (std::size_t i = 0; i < planets.size(); ++i) {
        Planet* body = planets[i].get();
        if (!body) continue;
        Transform& t = body->transform();
        t.SetPosition(t.position() + body->dir);
        t.Rotate(Vector3(0, 1, 0));
        if (t.position().z < -12) marked = i;
    }
    if (marked == planets.size()) return;
    world().Destroy(&planets[marked]->gameObject());
    planets.erase(planets.begin() + static_cast<std::ptrdiff_t>(marked));
}

void Attract::Update() {
    MovePlanets();
    curTime += Time::deltaTime;
    if (curTime >= rate) {
        AddPlanet();
        curTime = 0;
    }
    if (touch) touch->transform.Rotate(Vector3(0, 0, -0.5f));
    // Enter and Space leave too, so that the game can be played from the keyboard alone.
    bool leaves = Input::GetMouseButtonUp(0) || Input::GetKeyDown(Key::Return) ||
                  Input::GetKeyDown(Key::Space);
    if (leaves) world().LoadScene("intro");
}

}  // namespace orrery
