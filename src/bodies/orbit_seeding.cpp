// Circular starting orbits about the centre of mass of the massive bodies already present.
#include <algorithm>
#include <cmath>

#include "simulation/game_script.hpp"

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

}  // namespace

void GameScript::UpdateSystem(int i) {
    float M = 0, Sx = 0, Sy = 0, Px = 0, Py = 0;
    for (int j = 0; j <= numPlanets - 2; ++j) {
        const Planet& p = *planets[static_cast<std::size_t>(j)];
        M += p.mass;
        Sx += p.x * p.mass;
        Sy += p.y * p.mass;
        Px += p.vx * p.mass;
        Py += p.vy * p.mass;
    }
    Planet& body = *planets[static_cast<std::size_t>(i)];
    float ex = body.x - Sx / M;
    float ey = body.y - Sy / M;
    OrbitalVelocity orbit = CircularVelocity(ex, ey, M, magicNumber);
    body.vx = Px / M + orbit.vx;
    body.vy = Py / M + orbit.vy;

    float Mt = 0, Qx = 0, Qy = 0;
    for (int j = 0; j < numPlanets; ++j) {
        const Planet& p = *planets[static_cast<std::size_t>(j)];
        Mt += p.mass;
        Qx += p.vx * p.mass;
        Qy += p.vy * p.mass;
    }
    float driftX = Qx / Mt, driftY = Qy / Mt;
    for (int j = 0; j < numPlanets; ++j) {
        Planet& p = *planets[static_cast<std::size_t>(j)];
        p.vx -= driftX;
        p.vy -= driftY;
    }
}

void GameScript::UpdateSystemRoids(int fromA) {
    float M = 0, Sx = 0, Sy = 0;
    for (int j = 0; j < numPlanets; ++j) {
        const Planet& p = *planets[static_cast<std::size_t>(j)];
        M += p.mass;
        Sx += p.x * p.mass;
        Sy += p.y * p.mass;
    }
    for (std::size_t k = static_cast<std::size_t>(std::max(fromA, 0)); k < asteroids.size(); ++k) {
        Asteroid& a = *asteroids[k];
        OrbitalVelocity orbit = CircularVelocity(a.x - Sx / M, a.y - Sy / M, M, magicNumber);
        a.vx = orbit.vx;
        a.vy = orbit.vy;
    }
}

}  // namespace orrery
