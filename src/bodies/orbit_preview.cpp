#include "bodies/orbit_preview.hpp"

#include <algorithm>
#include <cmath>

#include "bodies/spawning.hpp"
#include "simulation/physics_rules.hpp"

namespace orrery {

namespace {

constexpr std::size_t kPreviewBodies = 16;

struct Point {
    float x, y, vx, vy, mass, radius;
};

// The drop's seeding: a circular orbit about the bodies already there, then the drift of the
// whole system taken out, as a release does it.
void Seed(std::vector<Point>& bodies, float magicNumber) {
    float M = 0, Sx = 0, Sy = 0, Px = 0, Py = 0;
    for (std::size_t j = 0; j + 1 < bodies.size(); ++j) {
        const Point& p = bodies[j];
        M += p.mass;
        Sx += p.x * p.mass;
        Sy += p.y * p.mass;
        Px += p.vx * p.mass;
        Py += p.vy * p.mass;
    }
    Point& body = bodies.back();
    if (M <= 0) return;
    float ex = body.x - Sx / M, ey = body.y - Sy / M;
    float r = std::sqrt(ex * ex + ey * ey);
    if (r == 0) r = 0.0001f;
    float s = magicNumber * std::sqrt(M / r);
    body.vx = Px / M + ey / r * s;
    body.vy = Py / M - ex / r * s;
    float allM = M + body.mass;
    float driftX = (Px + body.vx * body.mass) / allM, driftY = (Py + body.vy * body.mass) / allM;
    for (Point& p : bodies) {
        p.vx -= driftX;
        p.vy -= driftY;
    }
}

// One cycle of every body's pull and move; false when the dragged body touches another.
bool Step(std::vector<Point>& bodies, float deltaT, float magicNumber2) {
    const std::size_t n = bodies.size();
    std::vector<float> dx(n, 0), dy(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t m = 0; m < n; ++m) {
            if (m == i) continue;
            float ex = bodies[m].x - bodies[i].x, ey = bodies[m].y - bodies[i].y;
            float s = ex * ex + ey * ey;
            float d = std::sqrt(s);
            if (i + 1 == n && d <= TouchReach(bodies[m].radius + bodies[i].radius)) return false;
            float q = s * d;
            if (q == 0) q = kForceFloor;
            dx[i] += ex / q * bodies[m].mass;
            dy[i] += ey / q * bodies[m].mass;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Point& p = bodies[i];
        p.vx = p.vx + (deltaT * dx[i]) * magicNumber2;
        p.vy = p.vy + (deltaT * dy[i]) * magicNumber2;
        float s = p.vx * p.vx + p.vy * p.vy;
        if (s > kSpeedLimitSquared) {
            p.vx = kSpeedLimitSquared / s * p.vx;
            p.vy = kSpeedLimitSquared / s * p.vy;
        }
        p.x = p.x + deltaT * p.vx;
        p.y = p.y + deltaT * p.vy;
    }
    return true;
}

// The reference body and the heaviest others but `leftOut`: enough for the path, and a frame's
// worth.
std::vector<Point> PlanetsOf(const GameState& game, const Planet* leftOut) {
    std::vector<Point> bodies;
    for (int j = 0; j < game.numPlanets && j < static_cast<int>(game.planets.size()); ++j) {
        const Planet& p = *game.planets[static_cast<std::size_t>(j)];
        if (&p != leftOut || j == 0) bodies.push_back({p.x, p.y, p.vx, p.vy, p.mass, p.radius});
    }
    if (bodies.size() > kPreviewBodies) {
        std::stable_sort(bodies.begin() + 1, bodies.end(),
                         [](const Point& a, const Point& b) { return a.mass > b.mass; });
        bodies.resize(kPreviewBodies);
    }
    return bodies;
}

// Runs the last body's path for that many cycles.
OrbitAhead Follow(std::vector<Point> bodies, const GameState& game, int cycles) {
    OrbitAhead ahead;
    const Vector3 reference(bodies[0].x, bodies[0].y, 0);
    ahead.points.reserve(static_cast<std::size_t>(std::max(cycles, 0)) + 1);
    ahead.points.emplace_back(bodies.back().x, bodies.back().y, 0);
    for (int c = 0; c < cycles; ++c) {
        if (!Step(bodies, game.deltaT, game.magicNumber2)) {
            ahead.merges = true;
            break;
        }
        Vector3 here(bodies.back().x, bodies.back().y, 0);
        ahead.points.push_back(here);
        if (GameState::Escaped(reference, here)) {
            ahead.escapes = true;
            break;
        }
    }
    return ahead;
}

}  // namespace

OrbitAhead PreviewOrbit(const GameState& game, Vector3 dropAt, const Planet& record, int cycles) {
    std::vector<Point> bodies = PlanetsOf(game, nullptr);
    if (bodies.empty()) return {};
    Vector2 at = MapDropPoint(game, dropAt.x, dropAt.y);
    float radius = record.radius > 0 ? record.radius : 3 * record.scale;
    bodies.push_back({at.x, at.y, 0, 0, record.mass, radius});
    Seed(bodies, game.magicNumber);
    return Follow(std::move(bodies), game, cycles);
}

OrbitAhead PreviewFollowed(const GameState& game, const Planet& followed, int cycles) {
    if (game.planets.empty() || game.planets[0] == &followed) return {};
    std::vector<Point> bodies = PlanetsOf(game, &followed);
    if (bodies.empty()) return {};
    bodies.push_back(
        {followed.x, followed.y, followed.vx, followed.vy, followed.mass, followed.radius});
    return Follow(std::move(bodies), game, cycles);
}

}  // namespace orrery
