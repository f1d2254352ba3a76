// How bodies leave the simulation: merges, impacts, escape, and removal from the lists.
#include <algorithm>

#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "simulation/globals.hpp"

namespace orrery {

namespace {
constexpr float kEscapeDistance = 1000;

void PlayCue(const Ref<SoundSource>& sound) {
    if (sound) sound->Play();
}

template <class T>
void RemoveFirst(std::vector<T*>& list, T* body) {
    auto found = std::find(list.begin(), list.end(), body);
    if (found != list.end()) list.erase(found);
}
}  // namespace

void GameScript::PlanetCollision(int p1, int p2) {
    Planet& survivor = *planets[static_cast<std::size_t>(p1)];
    Planet& absorbed = *planets[static_cast<std::size_t>(p2)];
    if (!survivor.isReady) return;
    float m1 = survivor.mass, m2 = absorbed.mass;
    survivor.vx = (m1 * survivor.vx + m2 * absorbed.vx) / (m1 + m2);
    survivor.vy = (m1 * survivor.vy + m2 * absorbed.vy) / (m1 + m2);
    survivor.mass = m1 + m2;
    survivor.UpdateMass(survivor.mass);
    if (explosion) {
        SceneObject* burst =
            world().Instantiate(*explosion, absorbed.transform().position(), Identity());
        burst->transform.localScale = Vector3(absorbed.scale);
        world().Destroy(burst, 2);
    }
    KillPlanet(&absorbed);
    PlayCue(boom);
}

void GameScript::AsteroidCollision(std::size_t roid) {
    KillAsteroid(roid);
    PlayCue(pop);
    numRoids -= 1;
}

void GameScript::CometCollision(Comet* hit) {
    KillComet(hit);
    PlayCue(plink);
    numComets -= 1;
}

bool GameScript::CheckEscape(const Transform& t) const {
    return Escaped(ReferencePosition(), t);
}

Vector3 GameScript::ReferencePosition() const {
    return planets[0]->transform().position();
}

bool GameScript::Escaped(Vector3 reference, const Transform& t) {
    return Escaped(reference, t.position());
}

bool GameScript::Escaped(Vector3 reference, Vector3 position) {
    return Distance(reference, position) > kEscapeDistance;
}

void GameScript::KillPlanet(Planet* p) {
    numPlanets -= 1;
    SceneObject* object = &p->gameObject();
    world().Destroy(object);
    RemoveFirst(planets, p);
    if (focus.get() == object) ReleaseFocus();
}

// The swarm that shows the asteroids goes with the last of them, as their objects would.
void GameScript::KillAsteroid(std::size_t r) {
    asteroids.erase(r);
    if (asteroids.empty() && roidSwarm) world().Destroy(&roidSwarm->gameObject());
}

void GameScript::KillComet(Comet* c) {
    world().Destroy(&c->gameObject());
    RemoveFirst(comets, c);
}

}  // namespace orrery
