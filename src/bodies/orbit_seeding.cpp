// Circular starting orbits about the centre of mass of the massive bodies already present.
#include <algorithm>
#include <cmath>

#include "bodies/spawning.hpp"

namespace orrery {

namespace {

struct OrbitalVelocity {
    float vx, vy;
};

// A quarter turn of the offset, scaled to the circular speed; stored against the direction of
// flight because time steps are negative.
OrbitalVelocity CircularVelocity(float ex, float ey, float M, float magicNumber) {
    float r = std::sqrt(ex * ex + ey * ey);
    if (r == 0) r = 0.0001f;
    float s = magicNumber * std::sqrt(M / r);
    return {ey / r * s, -ex / r * s};
}

// Mass, mass-weighted position and momentum of the first `count` planets, summed in order.
struct MassSums {
    float M = 0, Sx = 0, Sy = 0, Px = 0, Py = 0;
};

MassSums SumOver(const std::vector<Planet*>& planets, int count) {
    MassSums sums;
    for (int j = 0; j < count; ++j) {
        const Planet& p = *planets[static_cast<std::size_t>(j)];
        sums.M += p.mass;
        sums.Sx += p.x * p.mass;
        sums.Sy += p.y * p.mass;
        sums.Px += p.vx * p.mass;
        sums.Py += p.vy * p.mass;
    }
    return sums;
}

}  // namespace

void UpdateSystem(GameState& game, int i) {
    MassSums old = SumOver(game.planets, game.numPlanets - 1);
    Planet& body = *game.planets[static_cast<std::size_t>(i)];
    float ex = body.x - old.Sx / old.M;
    float ey = body.y - old.Sy / old.M;
    OrbitalVelocity orbit = CircularVelocity(ex, ey, old.M, game.magicNumber);
    body.vx = old.Px / old.M + orbit.vx;
    body.vy = old.Py / old.M + orbit.vy;

    MassSums all = SumOver(game.planets, game.numPlanets);
    float driftX = all.Px / all.M, driftY = all.Py / all.M;
    for (int j = 0; j < game.numPlanets; ++j) {
        Planet& p = *game.planets[static_cast<std::size_t>(j)];
        p.vx -= driftX;
        p.vy -= driftY;
    }
}

void UpdateSystemRoids(GameState& game, int fromA) {
    const MassSums c = SumOver(game.planets, game.numPlanets);
    for (std::size_t k = static_cast<std::size_t>(std::max(fromA, 0)); k < game.asteroids.size();
         ++k) {
        Asteroid a = game.asteroids[k];
        OrbitalVelocity orbit =
            CircularVelocity(a.x - c.Sx / c.M, a.y - c.Sy / c.M, c.M, game.magicNumber);
        a.vx = orbit.vx;
        a.vy = orbit.vy;
        game.asteroids.Write(k, a);
    }
}

}  // namespace orrery
