// One integration cycle: clear the pull, merge and swallow touching bodies, sum the pull of
// every planet on every body, then move planets, asteroids and comets. Every sum and product
// is taken in the order written here, in single precision, so the same state gives the same
// bits on every build. Lists are re-read on every iteration because removals shorten them.
#include <algorithm>
#include <cmath>

#include "simulation/game_script.hpp"
#include "simulation/particle_field.hpp"

namespace orrery {

namespace {

constexpr float kSpeedLimitSquared = 2000;

// Offset from a body to planet m over the distance cubed, floored where they coincide.
struct Pull {
    float fx, fy;
};

inline Pull PullTowards(float ex, float ey) {
    float s = ex * ex + ey * ey;
    float q = s * std::sqrt(s);
    if (q == 0) q = 1e-4f;
    return {ex / q, ey / q};
}

inline float Distance2D(float ax, float ay, float bx, float by) {
    float ex = ax - bx;
    float ey = ay - by;
    return std::sqrt(ex * ex + ey * ey);
}

template <class Particle>
void Accelerate(Particle& p, float deltaT, float g) {
    p.vx = p.vx + (deltaT * p.dx) * g;
    p.vy = p.vy + (deltaT * p.dy) * g;
}

template <class Particle>
void Advance(Particle& p, float deltaT) {
    p.x = p.x + deltaT * p.vx;
    p.y = p.y + deltaT * p.vy;
}

void TurnTail(Comet& comet) {
    float angle = std::atan2(comet.cy, comet.cx) * kRad2Deg;
    float pull = std::sqrt(comet.cx * comet.cx + comet.cy * comet.cy);
    float strength = std::min(std::exp(std::pow(pull, 0.25f) / 6), 10.0f);
    comet.UpdateTail(strength, angle);
}

// Moves every particle of the list and returns the escaped one of the highest index, if any.
// The reference body does not move here, so its position is read once.
template <class Particle, class AfterMove>
Particle* MoveParticles(const std::vector<Particle*>& list, const GameScript& game,
                        AfterMove afterMove) {
    Particle* escaped = nullptr;
    const Vector3 reference = game.ReferencePosition();
    for (std::size_t c = 0; c < list.size(); ++c) {
        Particle& p = *list[c];
        Accelerate(p, game.deltaT, game.magicNumber2);
        Advance(p, game.deltaT);
        p.Place();
        afterMove(p);
        if (GameScript::Escaped(reference, p.transform())) escaped = &p;
    }
    return escaped;
}

}  // namespace

void GameScript::RunGame() {
    for (int cycle = 0; cycle < cyclesPerDraw; ++cycle) {
        for (Planet* p : planets)
            p->dx = p->dy = 0;
        // The particles' pull is cleared as they are gathered and handed back whole.
        roidField.Gather(asteroids);
        cometField.Gather(comets);
        CollisionPass();
        PullPass();
        MovePlanets();
        MoveAsteroids();
        MoveComets();
    }
}

void GameScript::CollisionPass() {
    for (std::size_t m = 0; m < planets.size(); ++m) {
        for (std::size_t b = 0; b < planets.size(); ++b) {
            if (b == m) continue;
            const Planet& outer = *planets[m];
            const Planet& inner = *planets[b];
            float d = Distance2D(outer.x, outer.y, inner.x, inner.y);
            if (d <= (outer.radius + inner.radius) / 10) {
                bool outerSurvives = m == 0 || outer.mass > inner.mass;
                int im = static_cast<int>(m), ib = static_cast<int>(b);
                PlanetCollision(outerSurvives ? im : ib, outerSurvives ? ib : im);
                break;
            }
        }
        if (m >= planets.size()) break;
        const Planet& planet = *planets[m];
        float reach = planet.radius / 10;
        if (int hit = roidField.FirstWithin(planet.x, planet.y, reach); hit >= 0) {
            AsteroidCollision(asteroids[static_cast<std::size_t>(hit)]);
            roidField.Erase(static_cast<std::size_t>(hit));
        }
        if (int hit = cometField.FirstWithin(planet.x, planet.y, reach); hit >= 0) {
            CometCollision(comets[static_cast<std::size_t>(hit)]);
            cometField.Erase(static_cast<std::size_t>(hit));
        }
    }
}

void GameScript::PullPass() {
    const std::size_t n = planets.size();
    for (std::size_t m = 0; m < n; ++m) {
        Planet& pm = *planets[m];
        for (std::size_t b = m + 1; b < n; ++b) {
            Planet& pb = *planets[b];
            Pull f = PullTowards(pm.x - pb.x, pm.y - pb.y);
            pm.dx = pm.dx - f.fx * pb.mass;
            pm.dy = pm.dy - f.fy * pb.mass;
            pb.dx = pb.dx + f.fx * pm.mass;
            pb.dy = pb.dy + f.fy * pm.mass;
        }
        bool isSun = pm.title == "Sun";
        roidField.Pull(pm.x, pm.y, pm.mass, isSun);
        cometField.Pull(pm.x, pm.y, pm.mass, isSun);
    }
    roidField.Scatter(asteroids);
    cometField.Scatter(comets);
}

void GameScript::MovePlanets() {
    Planet* escaped = nullptr;
    for (std::size_t m = 0; m < planets.size(); ++m) {
        Planet& p = *planets[m];
        Accelerate(p, deltaT, magicNumber2);
        float s = p.vx * p.vx + p.vy * p.vy;
        if (s > kSpeedLimitSquared) {
            float k = kSpeedLimitSquared / s;
            p.vx = k * p.vx;
            p.vy = k * p.vy;
        }
        Advance(p, deltaT);
        p.Place(false);
        if (CheckEscape(p.transform())) escaped = &p;
    }
    if (escaped) KillPlanet(escaped);
}

void GameScript::MoveAsteroids() {
    if (Asteroid* escaped = MoveParticles(asteroids, *this, [](Asteroid&) {})) {
        KillAsteroid(escaped);
        numRoids -= 1;
    }
}

void GameScript::MoveComets() {
    if (Comet* escaped = MoveParticles(comets, *this, TurnTail)) {
        KillComet(escaped);
        numComets -= 1;
    }
}

}  // namespace orrery
