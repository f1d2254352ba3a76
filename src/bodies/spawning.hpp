#pragma once
// The operations of play on its bodies: new planets, stars, belts, clusters and comets, their
// starting orbits, the asteroids' swarm, and what a removal shows.
#include <optional>

#include "simulation/game_state.hpp"

namespace orrery {

// bodies/spawning.cpp
void AddPlanet(GameState& game, Vector3 pos, const Planet& obj);
void AddBelt(GameState& game, float x, float y);
void AddCluster(GameState& game, float x, float y);
// Ten planets at random places.
void AddPlanets(GameState& game);
void AddPlanet(GameState& game, Vector3 pos);
// A copy of the `asteroid` template's record at (x, y), shown under `system`, for the caller
// to append to `asteroids`; none without the template or `system`.
std::optional<Asteroid> SpawnAsteroid(GameState& game, float x, float y);
void ObjectAdded(GameState& game);
void UpdateDatabase(GameState& game);
Vector2 MapDropPoint(const GameState& game, float x, float y);

// bodies/orbit_seeding.cpp
void UpdateSystem(GameState& game, int i);
void UpdateSystemRoids(GameState& game, int fromA);

// bodies/comets.cpp
void AddComet(GameState& game, Vector3 pos, float vx, float vy);

// bodies/asteroid_swarm.cpp: the object that shows the asteroids, while there are any.
SceneObject* AsteroidSwarm(const GameState& game);
void ShowAsteroidSwarm(GameState& game);
void PlaceAsteroids(const GameState& game, ImpostorSwarm& swarm);

// bodies/collisions.cpp: the effects, sounds and object removals of a cycle's event.
void ShowRemoval(GameState& game, const CycleEvent& event);

}  // namespace orrery
