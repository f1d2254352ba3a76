// A saved system put into a play scene: the frontend reads the file, and the play layer
// makes its bodies from the scene's templates and shows a collapsed star as collapsed.
#include "play/saved_system.hpp"

#include "bodies/spawning.hpp"
#include "platform/world.hpp"

namespace orrery {

namespace {

template <class Body>
Body* SpawnParticle(World& world, GameState& game, const Ref<SceneObject>& from,
                    const ParticleState& s) {
    SceneObject* object = world.Instantiate(*from, &game.system->transform);
    auto* b = object->GetComponent<Body>();
    b->x = s.x;
    b->y = s.y;
    b->z = s.z;
    b->vx = s.vx;
    b->vy = s.vy;
    return b;
}

}  // namespace

// An asteroid has no object of its own: the template's record with the saved state.
bool AppendAsteroid(GameState& game, const ParticleState& s) {
    std::optional<Asteroid> roid = SpawnAsteroid(game, s.x, s.y);
    if (!roid) return false;
    roid->z = s.z;
    roid->vx = s.vx;
    roid->vy = s.vy;
    game.asteroids.push_back(*roid);
    return true;
}

namespace {

// The asteroids are left to appendAsteroids, which may hand the state's list over as it goes.
template <class AppendAsteroids>
void Start(World& world, GameState& game, const SystemState& s, AppendAsteroids appendAsteroids) {
    game.deltaT = s.deltaT;
    game.cyclesPerDraw = s.cyclesPerDraw;
    game.camOffset = Vector3(s.camOffset, 0);
    Planet* reference = game.sun ? game.sun->GetComponent<Planet>() : nullptr;
    if (reference && !s.planets.empty()) ApplyPlanet(*reference, s.planets[0]);
    world.RunPendingStarts();
    for (std::size_t i = 1; i < s.planets.size(); ++i) {
        SceneObject* object = world.Instantiate(*game.planet, &game.system->transform);
        auto* p = object->GetComponent<Planet>();
        ApplyPlanet(*p, s.planets[i]);
        game.planets.push_back(p);
    }
    game.numPlanets = static_cast<int>(game.planets.size());
    game.asteroids.reserve(game.asteroids.size() + s.asteroids.size());
    appendAsteroids();
    game.numRoids = static_cast<int>(game.asteroids.size());
    for (const ParticleState& c : s.comets)
        game.comets.push_back(SpawnParticle<Comet>(world, game, game.comet, c));
    game.numComets = static_cast<int>(game.comets.size());
    world.RunPendingStarts();

    // The set-up gives every body 3 x scale; a saved radius, and a collapse, come after it.
    bool collapsed = false;
    for (std::size_t i = 0; i < s.planets.size() && i < game.planets.size(); ++i) {
        Planet& p = *game.planets[i];
        if (s.planets[i].radius) p.radius = *s.planets[i].radius;
        if (s.planets[i].novad) {
            if (p.look) p.look->ShowCollapsed(p);
            collapsed = true;
        }
    }
    if (collapsed) world.RunPendingStarts();
}

}  // namespace

void StartSystem(World& world, GameState& game, const SystemState& s) {
    Start(world, game, s, [&] {
        for (const ParticleState& a : s.asteroids)
            AppendAsteroid(game, a);
    });
}

void StartSystem(World& world, GameState& game, SystemState& s) {
    Start(world, game, s,
          [&] { s.asteroids.Drain([&game](const ParticleState& a) { AppendAsteroid(game, a); }); });
}

}  // namespace orrery
