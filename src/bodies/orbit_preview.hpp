#pragma once
// Where a dragged body would go if it were let go now: the planets alone, on a copy of their
// values, seeded as a drop seeds them, for a number of cycles. A coarse preview, so that it
// fits in a frame: asteroids and comets are left out, so are all but the heaviest 16 planets
// beside the reference body in a crowded system, and the pull is summed here rather than by the
// simulation's kernel, so its path is close to the game's but not the same bits.
#include <vector>

#include "platform/math.hpp"
#include "simulation/game_state.hpp"

namespace orrery {

struct OrbitAhead {
    std::vector<Vector3> points;  // the body's places, one a cycle, from the drop
    bool merges = false;          // cut where it would touch another body
    bool escapes = false;         // cut where it would leave the play area
};

// Reads the game and changes nothing of it, nor the shared random numbers.
OrbitAhead PreviewOrbit(const GameState& game, Vector3 dropAt, const Planet& record, int cycles);
// The path ahead of a body already in the system (none for the reference body).
OrbitAhead PreviewFollowed(const GameState& game, const Planet& followed, int cycles);

}  // namespace orrery
