#include "visuals/effects.hpp"

#include "platform/rendering.hpp"
#include "platform/world.hpp"

namespace orrery {

void FlareScript::Awake() {
    world().Destroy(&gameObject(), 3);
}

void FlareScript::Update() {
    if (!parentObj) return;
    Vector3 star = parentObj->transform.position();
    transform().SetPosition({star.x + xOffset, star.y + yOffset, 0});
}

void Supernova::Awake() {
    world().Destroy(&gameObject(), 2);
}

void Supernova::Update() {
    transform().localScale *= 1.1f;
}

void BlackHole::Awake() {
    camHolder = world().Find("Cam Holder");
}

void BlackHole::Update() {
    if (!parentObj) {
        world().Destroy(&gameObject());
        return;
    }
    Camera* camera = world().mainCamera();
    if (!camera) return;
    transform().SetPosition(
        LerpByDistance(parentObj->transform.position(), camera->transform().position(), 0.5f));
    if (camHolder) transform().SetRotation(camHolder->transform.rotation());
}

Vector3 BlackHole::LerpByDistance(Vector3 a, Vector3 b, float x) {
    return a + x * Normalized(b - a);
}

}  // namespace orrery
