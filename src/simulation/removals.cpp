// How bodies leave the cycle: merges, swallows and escapes. Each is applied to the lists and the
// survivor's mass at once, since later pairs of the same pass test them, and recorded as an
// event for the play layer to show.
#include <algorithm>

#include "simulation/game_state.hpp"
#include "simulation/physics_rules.hpp"

namespace orrery {

namespace {
template <class T>
void RemoveFirst(std::vector<T*>& list, T* body) {
    auto found = std::find(list.begin(), list.end(), body);
    if (found != list.end()) list.erase(found);
}
}  // namespace

void GameState::MergePlanets(std::size_t survivorIndex, std::size_t absorbedIndex) {
    Planet& survivor = *planets[survivorIndex];
    Planet& absorbed = *planets[absorbedIndex];
    if (!survivor.isReady) return;
    float m1 = survivor.mass, m2 = absorbed.mass;
    survivor.vx = (m1 * survivor.vx + m2 * absorbed.vx) / (m1 + m2);
    survivor.vy = (m1 * survivor.vy + m2 * absorbed.vy) / (m1 + m2);
    survivor.mass = m1 + m2;
    survivor.UpdateMass(survivor.mass);
    CycleEvent merge{.kind = CycleEvent::Kind::kMerge, .planet = &absorbed, .survivor = &survivor};
    merge.absorbedAt = absorbed.StandingPosition();
    merge.survivorAt = survivor.StandingPosition();
    merge.mass = survivor.mass;
    events_.push_back(merge);
    numPlanets -= 1;
    if (absorbed.moved) absorbed.Place(false);
    RemoveFirst(planets, &absorbed);
}

void GameState::SwallowAsteroid(std::size_t roid) {
    RemoveAsteroid(roid, CycleEvent::Kind::kSwallowedAsteroid);
    numRoids -= 1;
}

void GameState::SwallowComet(Comet* hit) {
    RemoveComet(hit, CycleEvent::Kind::kSwallowedComet);
}

// A body that leaves stands where the cycle last moved it, as its object is shown until it goes.
void GameState::RemovePlanet(Planet* p, CycleEvent::Kind why) {
    numPlanets -= 1;
    if (p->moved) p->Place(false);
    events_.push_back({.kind = why, .planet = p});
    RemoveFirst(planets, p);
}

void GameState::RemoveAsteroid(std::size_t r, CycleEvent::Kind why) {
    asteroids.erase(r);
    events_.push_back({.kind = why, .lastAsteroid = asteroids.empty()});
}

void GameState::RemoveComet(Comet* c, CycleEvent::Kind why) {
    if (c->moved) c->Place();
    events_.push_back({.kind = why, .comet = c});
    RemoveFirst(comets, c);
    numComets -= 1;
}

Vector3 GameState::ReferencePosition() const {
    return planets[0]->StandingPosition();
}

bool GameState::Escaped(Vector3 reference, const Transform& t) {
    return Escaped(reference, t.position());
}

bool GameState::Escaped(Vector3 reference, Vector3 position) {
    return Distance(reference, position) > kEscapeDistance;
}

}  // namespace orrery
