#pragma once
// A saved system put into a play scene that was just loaded.
#include "frontend/system_file.hpp"
#include "simulation/game_state.hpp"

namespace orrery {

// Puts the system into a play scene that was just loaded and has not started: the reference
// body and the time step before the scene starts, then the other bodies, unseeded, as the
// scene starts them.
void StartSystem(World& world, GameState& game, const SystemState& state);
// The same, handing the state's asteroids over as they are made, so that the parsed list and
// the game's never stand whole side by side; the state's asteroid list is left empty.
void StartSystem(World& world, GameState& game, SystemState& state);

// Appends an asteroid with that state, made from the scene's template, to the game's list;
// false when the scene has no template or no system to hold it. The count is the caller's.
bool AppendAsteroid(GameState& game, const ParticleState& state);

}  // namespace orrery
