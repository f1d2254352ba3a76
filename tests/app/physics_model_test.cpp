// A plain single-precision model of the play scene's physics, written from the rules of the
// integration cycle, merging, stellar classes, orbit seeding, spawning and comets, and checked
// bit for bit against `orrery-lab run` on many generated scenarios.
//
// The model keeps every sum in the order the rules give and every product and quotient as
// written; the build uses -ffp-contract=off, so no fused operations creep in on either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/lab/run_command.hpp"

namespace orrery::lab {
namespace {

// Reads numbers straight into single precision, as the lab prints them.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// ---------------------------------------------------------------------------------------------
// The model.

struct ModelPlanet {
    // Pull compares this with "Sun", so the title takes part in the physics as well as in the
    // comparison.
    std::string title;
    bool isStar = false;
    // The mass is the weight in pulls, merges and centre-of-mass sums. The radius stays 0 until
    // RunModel or AddPlanet sets it to 3 x scale; contact tests use a tenth of it, so scale 1
    // gives radius 3 and a reach of 0.3.
    float mass = 0, scale = 0.2f, radius = 0;
    // dx and dy are the sums of pull for one cycle, cleared at its start. The velocity is stored
    // for a negative time step, so with deltaT below zero a body moves against the sign of vx and
    // vy.
    float x = 0, y = 0, z = 0, vx = 0, vy = 0, dx = 0, dy = 0;
    // Set when a star's mass passes the last row of kStarRows and not cleared afterwards, so a
    // collapse is tallied once per body.
    bool novad = false;
};

// Asteroids and comets share this type. It has no mass: planets pull and swallow particles, but a
// particle does not act on a planet or on another particle.
struct ModelParticle {
    float x = 0, y = 0, z = 0, vx = 0, vy = 0, dx = 0, dy = 0, cx = 0, cy = 0;
};

// What happened during a run, summed over all scenarios to show what the cases reach.
struct Tally {
    // equalMassMerges and referenceAbsorbed count merges that are in merges too, so these figures
    // overlap and must not be added up.
    int merges = 0, equalMassMerges = 0, referenceAbsorbed = 0, classChanges = 0, collapses = 0;
    int asteroidHits = 0, cometHits = 0;
    int planetEscapes = 0, asteroidEscapes = 0, cometEscapes = 0;
    int speedLimits = 0;

    // Each counter needs its own line here. One left out would stay at zero in the grand total,
    // and its EXPECT_GT at the end of the test would fail.
    Tally& operator+=(const Tally& o) {
        merges += o.merges;
        equalMassMerges += o.equalMassMerges;
        referenceAbsorbed += o.referenceAbsorbed;
        classChanges += o.classChanges;
        collapses += o.collapses;
        asteroidHits += o.asteroidHits;
        cometHits += o.cometHits;
        planetEscapes += o.planetEscapes;
        asteroidEscapes += o.asteroidEscapes;
        cometEscapes += o.cometEscapes;
        speedLimits += o.speedLimits;
        return *this;
    }
};

// One point of the mass-to-size curve: a star of this mass has this scale, and UpdateMass
// interpolates between neighbouring points.
struct StarRow {
    int mass;
    float size;
};
// The masses must rise from row to row, because FirstRowAbove stops at the first larger one. They
// all lie below 2^24, so turning them into float loses nothing.
constexpr StarRow kStarRows[7] = {{166600, 0.8f},  {266400, 0.9f},  {366300, 1.0f},  {566100, 1.5f},
                                  {1165500, 2.0f}, {4995000, 3.0f}, {13320000, 5.0f}};

// Index of the first row whose bound exceeds m, or 7 when none does (a collapse).
int FirstRowAbove(float m) {
    // The test is strict, so a mass equal to a bound belongs to the next row: 266400 gives 2, as
    // does 333000, while 13320000 gives 7. The row < 7 check comes first and keeps the index
    // inside the table.
    int row = 0;
    while (row < 7 && !(static_cast<float>(kStarRows[row].mass) > m))
        ++row;
    return row;
}

// The public calls mirror the scenario steps. The lists, deltaT and the view centre have to be
// filled in before the first call, and planets needs at least one body, since the centre-of-mass
// sums divide by the total mass and escapes are measured from planets[0].
class Model {
  public:
    static constexpr float kG = 1.16e-4f;
    // Factor from dock distance to plane distance, measured from the view centre. DropAt divides
    // by the same 1.5, so the two must change together.
    static constexpr float kCamDiff = 1.5f;
    // The circular speed sqrt(G x M / r) is built as sqrt(G) times sqrt(M / r). Putting everything
    // under one root could round differently and break the bit-for-bit match.
    const float magicNumber = std::sqrt(kG);

    // The step is negative, and it enters both the velocity and the position update. The two signs
    // cancel for a pull, so bodies still fall towards each other, while a given velocity carries a
    // body the opposite way.
    float deltaT = -0.02f;
    int cyclesPerDraw = 1;
    float camX = 0, camY = 0;
    std::vector<ModelPlanet> planets;
    std::vector<ModelParticle> asteroids, comets;
    Tally tally;

    // With cyclesPerDraw at 0 a frame changes nothing in the model, yet RunModel still counts it
    // as a frame.
    void RunFrame() {
        for (int c = 0; c < cyclesPerDraw; ++c)
            Cycle();
    }

    // A drop from the dock at (px, py): the record carries radius 3 x scale.
    void AddPlanet(float px, float py, const ModelPlanet& record) {
        // Starts from a fresh body, so velocity, depth and the collapse flag come from the
        // defaults and not from the record. The record's own x and y are passed separately as px
        // and py.
        ModelPlanet p;
        p.title = record.title;
        p.isStar = record.isStar;
        p.mass = record.mass;
        p.scale = record.scale;
        p.radius = 3 * record.scale;
        // Stretches the drop point away from the view centre: with camX 2 and px 4 the planet
        // lands at 2 + 2 x 1.5 = 5.
        p.x = camX + (px - camX) * kCamDiff;
        p.y = camY + (py - camY) * kCamDiff;
        planets.push_back(p);
        // The body must already be the last in the list, because UpdateSystem treats everything
        // before it as the older system.
        UpdateSystem(static_cast<int>(planets.size()) - 1);
        planets.back().radius = 3 * planets.back().scale;  // its own set-up
    }

    void AddAsteroids(const std::vector<ModelParticle>& bodies) {
        // Taken before the new bodies go in, so that seeding starts at the first of them and older
        // asteroids keep their velocities.
        int first = static_cast<int>(asteroids.size());
        for (const ModelParticle& b : bodies)
            asteroids.push_back(b);
        UpdateSystemRoids(first);
    }

    void AddComet(float px, float py, float swipeX, float swipeY) {
        ModelParticle c;
        c.x = px;
        c.y = py;
        // The swipe is negated because the time step is negative: a swipe of 3 gives vx = -3, and
        // one cycle at -0.02 moves the comet by +0.06, along the swipe.
        c.vx = -swipeX / 1.0f;
        c.vy = -swipeY / 1.0f;
        comets.push_back(c);
    }

    // Doubling and halving are exact in binary floating point, so a plus followed by a minus
    // restores the same bits. Neither changes the sign of the step.
    void DeltaPlus() { deltaT = deltaT * 2; }
    void DeltaMinus() { deltaT = deltaT / 2; }

  private:
    // The order is part of the result. Collisions come first and see the positions the last cycle
    // left, so an absorbed body no longer pulls. Planets move before particles, so particle
    // escapes are measured from the reference body's new place.
    void Cycle() {
        for (ModelPlanet& p : planets)
            p.dx = p.dy = 0;
        for (ModelParticle& a : asteroids)
            a.dx = a.dy = a.cx = a.cy = 0;
        for (ModelParticle& c : comets)
            c.dx = c.dy = c.cx = c.cy = 0;
        CollisionPass();
        PullPass();
        MovePlanets();
        MoveParticles(asteroids, tally.asteroidEscapes);
        MoveParticles(comets, tally.cometEscapes);
    }

    // Walks by index because Merge erases from the list being walked. Each outer body merges at
    // most once per pass, and whatever body sits at index m afterwards does the swallowing.
    void CollisionPass() {
        for (std::size_t m = 0; m < planets.size(); ++m) {
            for (std::size_t b = 0; b < planets.size(); ++b) {
                if (b == m) continue;
                float ex = planets[m].x - planets[b].x;
                float ey = planets[m].y - planets[b].y;
                float d = std::sqrt(ex * ex + ey * ey);
                // Touching counts as contact here, unlike in Swallow. Scales 1 and 0.5 give radii
                // 3 and 1.5, so the two merge at a distance of 0.45 or less.
                if (d <= (planets[m].radius + planets[b].radius) / 10) {
                    // Body 0 survives as the outer body whatever its mass. Any other outer body
                    // must be strictly heavier, so with equal masses the inner one survives. Body
                    // 0 can still be absorbed when a heavier outer body m > 0 meets it at b = 0.
                    bool keepOuter = m == 0 || planets[m].mass > planets[b].mass;
                    if (planets[m].mass == planets[b].mass) ++tally.equalMassMerges;
                    if (keepOuter) {
                        Merge(m, b);
                    } else {
                        Merge(b, m);
                    }
                    // Indices have shifted after the erase, so the inner loop must not go on. If
                    // the erased index was m or lower, planets[m] is now the following body, which
                    // skips its own turn as the outer body in this pass.
                    break;
                }
            }
            // A merge at the last index leaves m one past the end. Without this check the
            // swallowing below would read outside the list.
            if (m >= planets.size()) break;
            Swallow(planets[m], asteroids, tally.asteroidHits);
            Swallow(planets[m], comets, tally.cometHits);
        }
    }

    // Takes at most one particle from the list per call: the first in list order that lies inside
    // the reach. Others within reach wait for a later call, and returning straight after the erase
    // means no stale index is used.
    static void Swallow(const ModelPlanet& p, std::vector<ModelParticle>& list, int& hits) {
        for (std::size_t c = 0; c < list.size(); ++c) {
            float ex = p.x - list[c].x;
            float ey = p.y - list[c].y;
            float d = std::sqrt(ex * ex + ey * ey);
            // Strictly less, so a particle at exactly a tenth of the radius is left alone. The
            // Edges family tests both sides of this limit.
            if (d < p.radius / 10) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(c));
                ++hits;
                return;
            }
        }
    }

    // p1 survives and keeps its place, title and depth; p2 is erased. The new velocity conserves
    // momentum: mass 3 at vx 2 and mass 1 at vx -2 give (6 - 2) / 4 = 1.
    void Merge(std::size_t p1, std::size_t p2) {
        ModelPlanet& s = planets[p1];
        const ModelPlanet& o = planets[p2];
        float m1 = s.mass, m2 = o.mass;
        float vx1 = s.vx, vy1 = s.vy;
        s.vx = (m1 * vx1 + m2 * o.vx) / (m1 + m2);
        s.vy = (m1 * vy1 + m2 * o.vy) / (m1 + m2);
        s.mass = m1 + m2;
        // Needs the summed mass already stored; the old mass serves to tell whether the class
        // changed.
        UpdateMass(s, m1);
        ++tally.merges;
        // Index 0 is the reference body. Once it is erased the next body in the list takes that
        // role, for escapes as well as for the survival rule in CollisionPass.
        if (p2 == 0) ++tally.referenceAbsorbed;
        // Must come last: s and o refer into this vector, and the erase invalidates one or both of
        // them.
        planets.erase(planets.begin() + static_cast<std::ptrdiff_t>(p2));
    }

    void UpdateMass(ModelPlanet& p, float oldMass) {
        // A planet that absorbs another gains mass but keeps its scale and radius, so its reach
        // does not grow.
        if (!p.isStar) return;
        float m = p.mass;
        int above = FirstRowAbove(m);
        int before = FirstRowAbove(oldMass);
        // Results 0 and 1 both interpolate from row 0, so they count as one class; the max keeps a
        // step between them out of the tally.
        if (std::max(above, 1) != std::max(before, 1)) ++tally.classChanges;
        // Past the last row the star collapses to fixed values, and its radius is 1 instead of 3 x
        // scale. Since Merge is the one caller, a star that starts heavy is not tested until it
        // first absorbs something.
        if (above == 7) {
            p.scale = 0.01f;
            p.radius = 1;
            if (!p.novad) ++tally.collapses;
            p.novad = true;
            return;
        }
        // Picks the two rows around the mass. For 333000, above is 2, so the rows are 266400 and
        // 366300, t is 66600 / 99900 = 0.667, the scale 0.967 and the radius 2.9. Below 166600 the
        // first two rows are extended with a negative t, so 83300 gives a scale of about 0.717.
        int cur = std::max(above - 1, 0);
        const StarRow& a = kStarRows[cur];
        const StarRow& b = kStarRows[cur + 1];
        float t = (m - static_cast<float>(a.mass)) / static_cast<float>(b.mass - a.mass);
        p.scale = a.size + (b.size - a.size) * t;
        p.radius = 3 * p.scale;
    }

    // With s as the squared distance, s x sqrt(s) is the distance cubed, and an offset divided by
    // it gives the inverse-square pull with its direction. For (3, 4) s is 25 and q is 125.
    static float CubedDistance(float ex, float ey) {
        float s = ex * ex + ey * ey;
        float q = s * std::sqrt(s);
        // Coincident bodies would otherwise divide zero by zero. With this value their zero offset
        // gives a zero pull instead of a NaN that would spread through the sums.
        if (q == 0) q = 1e-4f;
        return q;
    }

    void PullPass() {
        // Nothing is erased during this pass, so the count and the references into the list stay
        // good throughout.
        std::size_t n = planets.size();
        for (std::size_t m = 0; m < n; ++m) {
            ModelPlanet& pm = planets[m];
            // Visits each pair once and writes both sides. A body therefore adds up the pulls of
            // earlier planets first and of later ones after, and another order could change the
            // last bits of the sum.
            for (std::size_t b = m + 1; b < n; ++b) {
                ModelPlanet& pb = planets[b];
                float ex = pm.x - pb.x, ey = pm.y - pb.y;
                float q = CubedDistance(ex, ey);
                float fx = ex / q, fy = ey / q;
                // ex points from pb to pm, so subtracting pulls pm towards pb, and adding below
                // pulls pb towards pm. Each side is weighted by the other's mass.
                pm.dx = pm.dx - fx * pb.mass;
                pm.dy = pm.dy - fy * pb.mass;
                pb.dx = pb.dx + fx * pm.mass;
                pb.dy = pb.dy + fy * pm.mass;
            }
            Pull(pm, asteroids);
            Pull(pm, comets);
        }
    }

    // Called once per planet in list order, so each particle sums its pulls in that order. Here
    // the offset runs from particle to planet, so the pull is added rather than subtracted.
    static void Pull(const ModelPlanet& p, std::vector<ModelParticle>& list) {
        for (ModelParticle& a : list) {
            float ex = p.x - a.x, ey = p.y - a.y;
            float q = CubedDistance(ex, ey);
            float fx = ex / q, fy = ey / q;
            if (p.title == "Sun") {
                a.cx = a.cx + fx * p.mass;
                a.cy = a.cy + fy * p.mass;
            }
            a.dx = a.dx + fx * p.mass;
            a.dy = a.dy + fy * p.mass;
        }
    }

    // Distance from the reference body, which must exist. Depth counts even though no body moves
    // in z. Exactly 1000 is still inside, and the reference body, at distance 0 from itself, does
    // not escape.
    bool Escaped(float x, float y, float z) const {
        const ModelPlanet& ref = planets[0];
        float ex = x - ref.x, ey = y - ref.y, ez = z - ref.z;
        return std::sqrt(ex * ex + ey * ey + ez * ez) > 1000;
    }

    // Each body's velocity is updated before its position, so the position uses the new velocity.
    // Swapping the two would be a different integration.
    void MovePlanets() {
        std::ptrdiff_t escaped = -1;
        for (std::size_t m = 0; m < planets.size(); ++m) {
            ModelPlanet& p = planets[m];
            p.vx = p.vx + (deltaT * p.dx) * kG;
            p.vy = p.vy + (deltaT * p.dy) * kG;
            // This is the squared speed and so is the limit: (40, 20) gives exactly 2000 and
            // passes. For (50, 0) s is 2500 and k is 0.8, which leaves (40, 0).
            float s = p.vx * p.vx + p.vy * p.vy;
            if (s > 2000) {
                float k = 2000 / s;
                p.vx = k * p.vx;
                p.vy = k * p.vy;
                ++tally.speedLimits;
            }
            p.x = p.x + deltaT * p.vx;
            p.y = p.y + deltaT * p.vy;
            // Body 0 has already moved when the others are tested. Each later escaper overwrites
            // the index, so one planet leaves per cycle, the last in the list; with 2 and 5 both
            // outside, 5 goes now and 2 is tested again next cycle.
            if (Escaped(p.x, p.y, p.z)) escaped = static_cast<std::ptrdiff_t>(m);
        }
        if (escaped >= 0) {
            planets.erase(planets.begin() + escaped);
            ++tally.planetEscapes;
        }
    }

    // Same integration as for planets but without the speed limit. Again one particle per list and
    // cycle is removed, the last one found outside, counted in the caller's tally.
    void MoveParticles(std::vector<ModelParticle>& list, int& escapes) {
        std::ptrdiff_t escaped = -1;
        for (std::size_t c = 0; c < list.size(); ++c) {
            ModelParticle& a = list[c];
            a.vx = a.vx + (deltaT * a.dx) * kG;
            a.vy = a.vy + (deltaT * a.dy) * kG;
            a.x = a.x + deltaT * a.vx;
            a.y = a.y + deltaT * a.vy;
            if (Escaped(a.x, a.y, a.z)) escaped = static_cast<std::ptrdiff_t>(c);
        }
        if (escaped >= 0) {
            list.erase(list.begin() + escaped);
            ++escapes;
        }
    }

    // Seeds the planet just appended at i on a circular orbit about the older bodies' centre
    // of mass, then takes the net momentum out of all massive bodies.
    void UpdateSystem(int i) {
        int n = static_cast<int>(planets.size());
        float M = 0, sx = 0, sy = 0, px = 0, py = 0;
        // Stops before the last body, which is the new one, so the centre and its motion come from
        // the older bodies alone.
        for (int k = 0; k <= n - 2; ++k) {
            const ModelPlanet& p = planets[k];
            M = M + p.mass;
            sx = sx + p.x * p.mass;
            sy = sy + p.y * p.mass;
            px = px + p.vx * p.mass;
            py = py + p.vy * p.mass;
        }
        ModelPlanet& body = planets[i];
        float ex = body.x - sx / M;
        float ey = body.y - sy / M;
        float r = std::sqrt(ex * ex + ey * ey);
        // A drop exactly on the centre has ex and ey at 0. The small r keeps the divisions finite,
        // and the body just takes on the centre's own velocity.
        if (r == 0) r = 1e-4f;
        // Speed of a circular orbit: with M = 333000 and r = 4 the second root is about 288.5 and
        // s about 3.11.
        float s = magicNumber * std::sqrt(M / r);
        // Adds the centre's velocity to a vector at right angles to the offset: a body at (4, 0)
        // from a resting centre gets vx = 0 and vy = -s.
        body.vx = px / M + ey / r * s;
        body.vy = py / M - ex / r * s;
        float mt = 0, qx = 0, qy = 0;
        // This second sum includes the new body with its fresh velocity, so it has to follow the
        // seeding.
        for (int k = 0; k <= n - 1; ++k) {
            const ModelPlanet& p = planets[k];
            mt = mt + p.mass;
            qx = qx + p.vx * p.mass;
            qy = qy + p.vy * p.mass;
        }
        float cx = qx / mt, cy = qy / mt;
        // Shifts every planet by the mean velocity, so a drop also changes the older planets.
        // Asteroids and comets keep their velocities.
        for (ModelPlanet& p : planets) {
            p.vx = p.vx - cx;
            p.vy = p.vy - cy;
        }
    }

    // Every planet counts towards the centre here, and any velocity the new asteroids came with is
    // overwritten. Unlike in UpdateSystem, the centre's own motion is not added, and particles
    // have no momentum to take out.
    void UpdateSystemRoids(int fromA) {
        float M = 0, sx = 0, sy = 0;
        for (const ModelPlanet& p : planets) {
            M = M + p.mass;
            sx = sx + p.x * p.mass;
            sy = sy + p.y * p.mass;
        }
        for (std::size_t k = static_cast<std::size_t>(fromA); k < asteroids.size(); ++k) {
            ModelParticle& a = asteroids[k];
            float ex = a.x - sx / M;
            float ey = a.y - sy / M;
            float r = std::sqrt(ex * ex + ey * ey);
            if (r == 0) r = 1e-4f;
            float s = magicNumber * std::sqrt(M / r);
            a.vx = ey / r * s;
            // When ex is 0 the minus sign makes vy a negative zero. The comparison is by bits, so
            // this sign matters and ParseLab has to preserve it.
            a.vy = -ex / r * s;
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Scenarios: one description feeds both the model and the lab.

struct Step {
    // Each kind needs a branch in ScenarioText for the lab and one in RunModel for the model; the
    // two must describe the same action.
    enum Kind { kRun, kAddPlanet, kAddAsteroids, kAddComet, kDeltaPlus, kDeltaMinus };
    Kind kind = kRun;
    int frames = 0;
    ModelPlanet planet;                    // addPlanet: title, isStar, mass, scale, x, y
    std::vector<ModelParticle> particles;  // addAsteroids: x, y, z; addComet: x, y, vx, vy
};

// The starting planets and particles keep the velocities given here; orbit seeding applies to
// bodies added by steps.
struct Scenario {
    // Used in the failure report alone and not written into the scenario text.
    std::string family;
    float deltaT = -0.02f;
    int cyclesPerDraw = 1;
    float camX = 0, camY = 0;
    std::vector<ModelPlanet> planets;
    std::vector<ModelParticle> asteroids, comets;
    std::vector<Step> steps;
};

// Radius and novad are left out: the model derives the radius from the scale, and the collapse
// flag starts out false.
nlohmann::json PlanetJson(const ModelPlanet& p) {
    return {{"title", p.title}, {"isStar", p.isStar}, {"mass", p.mass},
            {"scale", p.scale}, {"x", p.x},           {"y", p.y},
            {"z", p.z},         {"vx", p.vx},         {"vy", p.vy}};
}

nlohmann::json ParticleJson(const ModelParticle& a) {
    return {{"x", a.x}, {"y", a.y}, {"z", a.z}, {"vx", a.vx}, {"vy", a.vy}};
}

// Floats go out as doubles, which name each single-precision value exactly.
std::string ScenarioText(const Scenario& s) {
    nlohmann::json j;
    j["platform"] = "mobile";
    // The same for every scenario, so the variety comes from Dice alone.
    j["seed"] = 1;
    j["deltaT"] = s.deltaT;
    j["cyclesPerDraw"] = s.cyclesPerDraw;
    j["camOffset"] = {s.camX, s.camY};
    // Made an array explicitly, because a key that was merely touched would be written as null
    // when the list is empty.
    j["planets"] = nlohmann::json::array();
    for (const ModelPlanet& p : s.planets)
        j["planets"].push_back(PlanetJson(p));
    j["asteroids"] = nlohmann::json::array();
    for (const ModelParticle& a : s.asteroids)
        j["asteroids"].push_back(ParticleJson(a));
    j["comets"] = nlohmann::json::array();
    for (const ModelParticle& c : s.comets)
        j["comets"].push_back(ParticleJson(c));
    j["steps"] = nlohmann::json::array();
    for (const Step& step : s.steps) {
        nlohmann::json o;
        switch (step.kind) {
            case Step::kRun:
                o = {{"do", "run"}, {"frames", step.frames}};
                break;
            case Step::kAddPlanet:
                o = {{"do", "addPlanet"},
                     {"title", step.planet.title},
                     {"isStar", step.planet.isStar},
                     {"mass", step.planet.mass},
                     {"scale", step.planet.scale},
                     {"x", step.planet.x},
                     {"y", step.planet.y}};
                break;
            case Step::kAddAsteroids: {
                o = {{"do", "addAsteroids"}, {"bodies", nlohmann::json::array()}};
                for (const ModelParticle& a : step.particles) {
                    o["bodies"].push_back({{"x", a.x}, {"y", a.y}, {"z", a.z}});
                }
                break;
            }
            case Step::kAddComet: {
                // The comet's vx and vy hold the swipe, not a velocity; the sign is turned when
                // the comet is added. front() relies on CometStep having stored one particle.
                const ModelParticle& c = step.particles.front();
                o = {{"do", "addComet"}, {"x", c.x}, {"y", c.y}, {"vx", c.vx}, {"vy", c.vy}};
                break;
            }
            case Step::kDeltaPlus:
                o = {{"do", "deltaPlus"}};
                break;
            case Step::kDeltaMinus:
                o = {{"do", "deltaMinus"}};
                break;
        }
        j["steps"].push_back(o);
    }
    return j.dump();
}

struct ModelRun {
    Model model;
    int frames = 0;
    // True when the last step ran at least one frame. Check compares the object count label in
    // that case alone.
    bool endsWithFrames = false;
};

ModelRun RunModel(const Scenario& s) {
    ModelRun run;
    Model& m = run.model;
    m.deltaT = s.deltaT;
    m.cyclesPerDraw = s.cyclesPerDraw;
    m.camX = s.camX;
    m.camY = s.camY;
    // Copied by value so that the radius can be filled in without touching the scenario, which
    // Check still has to write out.
    for (ModelPlanet p : s.planets) {
        p.radius = 3 * p.scale;
        m.planets.push_back(p);
    }
    m.asteroids = s.asteroids;
    m.comets = s.comets;
    for (const Step& step : s.steps) {
        // Cleared at every step, so the final step decides: a run followed by a drop ends as
        // false.
        run.endsWithFrames = false;
        switch (step.kind) {
            case Step::kRun:
                for (int f = 0; f < step.frames; ++f)
                    m.RunFrame();
                // Counts frames, not cycles: 5 frames at 3 cycles per draw add 5 here and
                // integrate 15 times.
                run.frames += step.frames;
                run.endsWithFrames = step.frames > 0;
                break;
            case Step::kAddPlanet:
                // Passes the raw dock position. AddPlanet maps it to the plane, so mapping it here
                // as well would stretch it twice.
                m.AddPlanet(step.planet.x, step.planet.y, step.planet);
                break;
            case Step::kAddAsteroids:
                m.AddAsteroids(step.particles);
                break;
            case Step::kAddComet: {
                const ModelParticle& c = step.particles.front();
                m.AddComet(c.x, c.y, c.vx, c.vy);
                break;
            }
            case Step::kDeltaPlus:
                m.DeltaPlus();
                break;
            case Step::kDeltaMinus:
                m.DeltaMinus();
                break;
        }
    }
    return run;
}

// A deterministic source of floats and integers, independent of the library's distributions.
class Dice {
  public:
    // The C++ standard fixes the output of mt19937 for a given seed, which it does not do for the
    // library's distributions.
    explicit Dice(std::uint32_t seed) : rng_(seed) {}
    // The draw is scaled to a fraction from 0 up to but not including 1 and worked out in double.
    // The last rounding to float can still land on hi itself.
    float Uniform(float lo, float hi) {
        double u = static_cast<double>(rng_()) / 4294967296.0;
        return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
    }
    // Both ends are included: Int(3, 7) takes the draw modulo 5 and adds 3. hi must not be below
    // lo.
    int Int(int lo, int hi) { return lo + static_cast<int>(rng_() % (hi - lo + 1)); }
    bool Chance(double p) { return static_cast<double>(rng_()) / 4294967296.0 < p; }
    float Angle() { return Uniform(0.0f, 6.2831853f); }

  private:
    std::mt19937 rng_;
};

// Depth and velocity stay 0 for the caller to set, and the radius stays 0 until the model takes
// the body in.
ModelPlanet MakeBody(std::string title, bool star, float mass, float scale, float x, float y) {
    ModelPlanet p;
    p.title = std::move(title);
    p.isStar = star;
    p.mass = mass;
    p.scale = scale;
    p.x = x;
    p.y = y;
    return p;
}

ModelParticle MakeParticle(float x, float y, float z, float vx, float vy) {
    ModelParticle a;
    a.x = x;
    a.y = y;
    a.z = z;
    a.vx = vx;
    a.vy = vy;
    return a;
}

Step KindStep(Step::Kind kind) {
    Step s;
    s.kind = kind;
    return s;
}

Step RunStep(int frames) {
    Step s = KindStep(Step::kRun);
    s.frames = frames;
    return s;
}

Step DropStep(ModelPlanet p) {
    Step s = KindStep(Step::kAddPlanet);
    s.planet = std::move(p);
    return s;
}

Step AsteroidsStep(std::vector<ModelParticle> bodies) {
    Step s = KindStep(Step::kAddAsteroids);
    s.particles = std::move(bodies);
    return s;
}

// The swipe travels in the particle's vx and vy, where ScenarioText and RunModel pick it up.
Step CometStep(float x, float y, float swipeX, float swipeY) {
    Step s = KindStep(Step::kAddComet);
    s.particles.push_back(MakeParticle(x, y, 0, swipeX, swipeY));
    return s;
}

// The dock drop point that maps to the plane point (x, y) for the scenario's view centre.
void DropAt(const Scenario& s, ModelPlanet& p, float x, float y) {
    // Undoes the stretch in AddPlanet: with camX 2 a target of 5 becomes 2 + 3 / 1.5 = 4, which
    // maps back to 5. Rounding can leave the landing point a hair off the target.
    p.x = s.camX + (x - s.camX) / 1.5f;
    p.y = s.camY + (y - s.camY) / 1.5f;
}

// Two separate draws, so 9 in 16 scenarios keep their step and 1 in 16 double and then halve it,
// which ends on the same value.
void SomeTimeSteps(Dice& dice, Scenario& s) {
    if (dice.Chance(0.25)) s.steps.push_back(KindStep(Step::kDeltaPlus));
    if (dice.Chance(0.25)) s.steps.push_back(KindStep(Step::kDeltaMinus));
}

const char* const kPlanetNames[] = {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn"};

std::string PlanetName(Dice& dice) {
    // The range must match the six names. "Sun" is not among them because Pull tests for that
    // title.
    return kPlanetNames[dice.Int(0, 5)];
}

// A sun with planets dropped on orbits, seeded asteroids and slow comets.
Scenario Orbits(Dice& dice) {
    Scenario s;
    s.family = "orbits";
    s.cyclesPerDraw = dice.Int(1, 3);
    s.camX = dice.Uniform(-3, 3);
    s.camY = dice.Uniform(-3, 3);
    float sx = dice.Uniform(-2, 2), sy = dice.Uniform(-2, 2);
    s.planets.push_back(
        MakeBody("Sun", true, dice.Uniform(2e5f, 5e5f), dice.Uniform(0.6f, 1.2f), sx, sy));
    // Depth enters the escape distance but not the pulls or contacts, so it does not disturb the
    // orbits.
    s.planets[0].z = dice.Chance(0.3) ? dice.Uniform(-2, 2) : 0.0f;
    int events = dice.Int(3, 7);
    for (int e = 0; e < events; ++e) {
        int kind = dice.Int(0, 3);
        if (kind == 0) {
            float r = dice.Uniform(1.5f, 9), a = dice.Angle();
            // The position is a placeholder that DropAt fills in on the next line.
            ModelPlanet p = MakeBody(PlanetName(dice), false, dice.Uniform(0.05f, 300),
                                     dice.Uniform(0.08f, 0.4f), 0, 0);
            DropAt(s, p, sx + r * std::cos(a), sy + r * std::sin(a));
            s.steps.push_back(DropStep(p));
        } else if (kind == 1) {
            std::vector<ModelParticle> bodies;
            int n = dice.Int(1, 4);
            for (int k = 0; k < n; ++k) {
                float r = dice.Uniform(2, 14), a = dice.Angle();
                bodies.push_back(MakeParticle(sx + r * std::cos(a), sy + r * std::sin(a),
                                              dice.Uniform(-1, 1), 0, 0));
            }
            s.steps.push_back(AsteroidsStep(bodies));
        } else if (kind == 2) {
            float r = dice.Uniform(4, 12), a = dice.Angle();
            s.steps.push_back(CometStep(sx + r * std::cos(a), sy + r * std::sin(a),
                                        dice.Uniform(-3, 3), dice.Uniform(-3, 3)));
        } else {
            SomeTimeSteps(dice, s);
        }
        // Frames run after every event, so the next body meets a system that has already moved.
        s.steps.push_back(RunStep(dice.Int(5, 60)));
    }
    return s;
}

// Drops close to an earlier body, equal masses, and touching pairs present from the start.
Scenario CloseDrops(Dice& dice) {
    Scenario s;
    s.family = "close drops";
    s.cyclesPerDraw = dice.Int(1, 2);
    s.camX = dice.Uniform(-1, 1);
    s.camY = dice.Uniform(-1, 1);
    s.planets.push_back(MakeBody("Sun", true, dice.Uniform(2e5f, 4e5f), 1, 0, 0));
    // Shared by the starting pair and some of the drops, so that merges reach the equal-mass rule.
    float equalMass = dice.Uniform(0.5f, 20);
    // Two equal bodies touching from the start, unseeded.
    float x0 = dice.Uniform(4, 7), y0 = dice.Uniform(-1, 1);
    float sep = dice.Uniform(0.0f, 0.14f);
    float scaleA = dice.Uniform(0.2f, 0.4f);
    s.planets.push_back(MakeBody("Mars", false, equalMass, scaleA, x0, y0));
    // Mars is the outer body first and is not strictly heavier, so when the pair touches, Venus
    // absorbs it. Their merge distance is 0.3 times the sum of the scales, 0.12 to 0.24, against a
    // gap of up to 0.14.
    s.planets.push_back(
        MakeBody("Venus", false, equalMass, dice.Uniform(0.2f, 0.4f), x0 + sep, y0));
    s.steps.push_back(RunStep(dice.Int(1, 4)));
    int drops = dice.Int(2, 5);
    float px = dice.Uniform(2, 6), py = dice.Uniform(-3, 3);
    for (int d = 0; d < drops; ++d) {
        float mass = dice.Chance(0.4) ? equalMass : dice.Uniform(0.1f, 50);
        ModelPlanet p = MakeBody(PlanetName(dice), false, mass, dice.Uniform(0.15f, 0.5f), 0, 0);
        // All drops aim within 0.06 of one point, so two of them start at most about 0.12 apart.
        float a = dice.Angle(), r = dice.Uniform(0.0f, 0.06f);
        DropAt(s, p, px + r * std::cos(a), py + r * std::sin(a));
        s.steps.push_back(DropStep(p));
        // Half the time no frame runs between drops, so several new bodies can meet in the same
        // collision pass.
        if (dice.Chance(0.5)) s.steps.push_back(RunStep(dice.Int(1, 10)));
    }
    SomeTimeSteps(dice, s);
    s.steps.push_back(RunStep(dice.Int(20, 80)));
    return s;
}

// Heavy stars close together: they fall in at the speed limit, merge, change class and collapse.
Scenario StarCrowd(Dice& dice) {
    Scenario s;
    s.family = "star crowd";
    s.cyclesPerDraw = dice.Int(1, 3);
    s.camX = dice.Uniform(-2, 2);
    s.camY = dice.Uniform(-2, 2);
    int n = dice.Int(3, 6);
    float spread = dice.Uniform(0.8f, 3);
    for (int k = 0; k < n; ++k) {
        // Drawn evenly in the logarithm, so light and heavy stars are equally likely. The top of
        // 1.3e7 stays below the last row of kStarRows, so a collapse needs a merge.
        float mass = std::exp(dice.Uniform(std::log(1e5f), std::log(1.3e7f)));
        bool star = k == 0 || dice.Chance(0.85);
        ModelPlanet p = MakeBody(k == 0 ? "Sun" : (star ? "Star" : PlanetName(dice)), star, mass,
                                 dice.Uniform(0.3f, 2.5f), dice.Uniform(-spread, spread),
                                 dice.Uniform(-spread, spread));
        p.vx = dice.Uniform(-2, 2);
        p.vy = dice.Uniform(-2, 2);
        s.planets.push_back(p);
    }
    if (dice.Chance(0.5)) {
        // exp(16.4) is about 1.326e7, still under the collapse bound of 13320000.
        ModelPlanet p = MakeBody("Star", true, std::exp(dice.Uniform(std::log(1e5f), 16.4f)),
                                 dice.Uniform(0.5f, 2), 0, 0);
        DropAt(s, p, dice.Uniform(-spread, spread), dice.Uniform(-spread, spread));
        s.steps.push_back(DropStep(p));
    }
    s.steps.push_back(RunStep(dice.Int(10, 40)));
    SomeTimeSteps(dice, s);
    s.steps.push_back(RunStep(dice.Int(10, 60)));
    return s;
}

// A light reference star with two heavier bodies touching it: the first merges into the
// reference body, the second, heavier than both, then absorbs the reference body itself.
Scenario ReferenceAbsorbed(Dice& dice) {
    Scenario s;
    s.family = "reference absorbed";
    s.cyclesPerDraw = dice.Int(1, 2);
    float m0 = dice.Uniform(1e5f, 3e5f);
    s.planets.push_back(MakeBody("Sun", true, m0, 1, dice.Uniform(-1, 1), dice.Uniform(-1, 1)));
    // A copy: the reference body's slot moves as more bodies are pushed.
    const ModelPlanet ref = s.planets[0];
    float a = dice.Angle();
    // The light star must come second in the list: body 0 meets it first, absorbs it and ends its
    // inner loop before reaching the heavy one. Were the heavy body met first, body 0 would absorb
    // that instead.
    s.planets.push_back(MakeBody("Star", true, dice.Uniform(1e3f, 5e4f), 0.5f,
                                 ref.x + 0.2f * std::cos(a), ref.y + 0.2f * std::sin(a)));
    // Sets the heavy body at least 1.5 radians round from the light star, so the two do not start
    // on top of each other.
    float b = a + dice.Uniform(1.5f, 4.5f);
    bool star = dice.Chance(0.7);
    // Becomes index 1 after the first merge and then takes its turn as the outer body. With m0 =
    // 2e5, a light star of 1e4 and a factor of 2, it compares 4e5 with 2.1e5 and absorbs body 0.
    s.planets.push_back(MakeBody(star ? "Star" : "Jupiter", star, m0 * dice.Uniform(1.3f, 40),
                                 dice.Uniform(1, 2), ref.x + 0.3f * std::cos(b),
                                 ref.y + 0.3f * std::sin(b)));
    s.asteroids.push_back(MakeParticle(ref.x + 30, ref.y, 0, 0, dice.Uniform(-5, 5)));
    s.comets.push_back(MakeParticle(ref.x - 20, ref.y + 3, 0, dice.Uniform(-2, 2), 0));
    s.steps.push_back(RunStep(dice.Int(1, 3)));
    // Added after some frames, so the seeding sums run over the planets left by the merges.
    s.steps.push_back(AsteroidsStep({MakeParticle(ref.x + 5, ref.y + 1, 0, 0, 0)}));
    s.steps.push_back(RunStep(dice.Int(10, 50)));
    return s;
}

// Asteroids and comets inside planets' reach, sometimes two per planet.
Scenario Swallows(Dice& dice) {
    Scenario s;
    s.family = "swallows";
    s.cyclesPerDraw = dice.Int(1, 2);
    s.planets.push_back(MakeBody("Sun", true, dice.Uniform(2e5f, 4e5f), 1, 0, 0));
    int n = dice.Int(1, 3);
    for (int k = 0; k < n; ++k) {
        float r = dice.Uniform(3, 8), a = dice.Angle();
        ModelPlanet p = MakeBody(PlanetName(dice), false, dice.Uniform(1, 100),
                                 dice.Uniform(0.3f, 1), r * std::cos(a), r * std::sin(a));
        p.vx = dice.Uniform(-1, 1);
        p.vy = dice.Uniform(-1, 1);
        s.planets.push_back(p);
        // The swallowing distance, a tenth of the radius. Offsets go up to 1.2 times this, so
        // about one particle in six starts just outside.
        float reach = 3 * p.scale / 10;
        // Up to three asteroids sit by the same planet, which shows that it takes one per cycle.
        int hits = dice.Int(1, 3);
        for (int h = 0; h < hits; ++h) {
            float b = dice.Angle(), d = reach * dice.Uniform(0.0f, 1.2f);
            s.asteroids.push_back(MakeParticle(p.x + d * std::cos(b), p.y + d * std::sin(b),
                                               dice.Uniform(-1, 1), dice.Uniform(-1, 1),
                                               dice.Uniform(-1, 1)));
        }
        float b = dice.Angle(), d = reach * dice.Uniform(0.0f, 1.2f);
        s.comets.push_back(MakeParticle(p.x + d * std::cos(b), p.y + d * std::sin(b), 0,
                                        dice.Uniform(-1, 1), dice.Uniform(-1, 1)));
    }
    // Comets launched straight at the sun and asteroids seeded around it.
    for (int k = 0; k < 2; ++k) {
        float a = dice.Angle(), r = dice.Uniform(2, 5);
        float speed = dice.Uniform(5, 20);
        // The swipe points from the comet to the sun at the origin. AddComet negates it and the
        // negative time step turns it back, so the comet does fly inwards.
        s.steps.push_back(CometStep(r * std::cos(a), r * std::sin(a), -speed * std::cos(a),
                                    -speed * std::sin(a)));
    }
    std::vector<ModelParticle> belt;
    for (int k = 0; k < 4; ++k) {
        float a = dice.Angle(), r = dice.Uniform(1, 6);
        belt.push_back(MakeParticle(r * std::cos(a), r * std::sin(a), 0, 0, 0));
    }
    s.steps.push_back(AsteroidsStep(belt));
    s.steps.push_back(RunStep(dice.Int(3, 20)));
    SomeTimeSteps(dice, s);
    s.steps.push_back(RunStep(dice.Int(10, 60)));
    return s;
}

// Bodies near the 1000 limit: fast comets, far asteroids (some lifted in depth) and planets
// flung outwards, several crossing in the same cycle.
Scenario Escapes(Dice& dice) {
    Scenario s;
    s.family = "escapes";
    s.cyclesPerDraw = dice.Int(1, 4);
    float sx = dice.Uniform(-50, 50), sy = dice.Uniform(-50, 50);
    s.camX = sx;
    s.camY = sy;
    s.planets.push_back(MakeBody("Sun", true, dice.Uniform(2e5f, 4e5f), 1, sx, sy));
    s.planets[0].z = dice.Chance(0.3) ? dice.Uniform(-100, 100) : 0.0f;
    int n = dice.Int(2, 6);
    for (int k = 0; k < n; ++k) {
        // Radii run up to 1002, so some planets start outside the limit while the others need a
        // few cycles to cross it.
        float a = dice.Angle(), r = dice.Uniform(980, 1002), out = dice.Uniform(0, 60);
        ModelPlanet p = MakeBody(PlanetName(dice), false, dice.Uniform(0.1f, 10), 0.2f,
                                 sx + r * std::cos(a), sy + r * std::sin(a));
        // Pointing inwards in sign means flying outwards in motion: at -0.02 an out of 50 carries
        // the planet 1 unit away per cycle. Values above about 44.7 also meet the speed limit.
        p.vx = -out * std::cos(a);
        p.vy = -out * std::sin(a);
        if (dice.Chance(0.2)) p.z = dice.Uniform(-300, 300);
        s.planets.push_back(p);
    }
    n = dice.Int(2, 6);
    for (int k = 0; k < n; ++k) {
        float a = dice.Angle(), r = dice.Uniform(600, 1001);
        // Depth alone can put an asteroid outside: r = 600 with z = 900 is about 1082 away.
        float z = dice.Chance(0.4) ? dice.Uniform(-900, 900) : 0.0f;
        float out = dice.Uniform(0, 300);
        s.asteroids.push_back(MakeParticle(sx + r * std::cos(a), sy + r * std::sin(a), z,
                                           -out * std::cos(a), -out * std::sin(a)));
    }
    std::vector<ModelParticle> far;
    for (int k = 0; k < 3; ++k) {
        float a = dice.Angle(), r = dice.Uniform(990, 1000);
        far.push_back(MakeParticle(sx + r * std::cos(a), sy + r * std::sin(a), 0, 0, 0));
    }
    s.steps.push_back(AsteroidsStep(far));
    for (int k = 0; k < 3; ++k) {
        // At a step of 0.02 these speeds cover 20 to 600 units per cycle, so the fastest comets
        // cross the limit in about two. Particles have no speed limit to hold them back.
        float a = dice.Angle(), speed = dice.Uniform(1000, 30000);
        s.steps.push_back(CometStep(sx + dice.Uniform(-10, 10), sy + dice.Uniform(-10, 10),
                                    speed * std::cos(a), speed * std::sin(a)));
    }
    s.steps.push_back(RunStep(dice.Int(5, 30)));
    SomeTimeSteps(dice, s);
    s.steps.push_back(RunStep(dice.Int(10, 80)));
    return s;
}

// Exact edges: touching at exactly the merge distance, a particle at exactly a planet's reach,
// bodies at exactly 1000, squared speed exactly 2000, coincident bodies and a drop on the centre
// of mass, each with its neighbour one step beyond. The reference star rests at the origin.
Scenario Edges(Dice& dice) {
    Scenario s;
    s.family = "edges";
    // These values, and three times them, are exact in binary, so the radii in the edge cases
    // carry no rounding.
    const float scales[] = {0.5f, 0.75f, 1, 1.25f};
    float sunScale = scales[dice.Int(0, 3)];
    s.planets.push_back(MakeBody("Sun", true, 333000, sunScale, 0, 0));
    float sunRadius = 3 * sunScale;
    bool beyond = dice.Chance(0.5);
    float sign = dice.Chance(0.5) ? 1.0f : -1.0f;
    bool onY = dice.Chance(0.5);
    // Keeps the offset on one axis, so the other square is zero and the distance does not pick up
    // rounding from a sum of two squares.
    auto at = [&](float d) { return onY ? std::pair(0.0f, sign * d) : std::pair(sign * d, 0.0f); };
    switch (dice.Int(0, 5)) {
        case 0: {  // a planet exactly at (radius_0 + radius_1) / 10, or just beyond it
            float scale = scales[dice.Int(0, 3)] / 4;
            float d = (sunRadius + 3 * scale) / 10;
            // One float further out is enough to miss. With scales 1 and 0.25 the limit is (3 +
            // 0.75) / 10 = 0.375, and collisions are tested before anything moves.
            if (beyond) d = std::nextafter(d, 1.0f);
            auto [x, y] = at(d);
            s.planets.push_back(MakeBody("Earth", false, 1, scale, x, y));
            break;
        }
        case 1: {  // particles exactly at radius / 10, or just inside it
            float reach = sunRadius / 10;
            float inside = std::nextafter(reach, 0.0f);
            // beyond swaps the two positions, so the asteroid and the comet each get the swallowed
            // side in some scenarios and the spared side in others.
            auto [ax, ay] = at(beyond ? inside : reach);
            auto [cx, cy] = at(beyond ? reach : inside);
            s.asteroids.push_back(MakeParticle(ax, ay, 0, 0, 0));
            s.comets.push_back(MakeParticle(cx, cy, 0, 0, 0));
            break;
        }
        case 2: {  // particles exactly 1000 away, in the plane and in depth
            float far = beyond ? std::nextafter(1000.0f, 2000.0f) : 1000.0f;
            auto [x, y] = at(far);
            s.asteroids.push_back(MakeParticle(x, y, 0, 0, 0));
            // A 600, 800, 1000 triangle: the depth of 800 brings the distance to exactly 1000, and
            // the slightly larger depth pushes it over. The sun's pull shifts a body by about
            // 1.5e-8 per cycle, far below the float spacing there, so the edge holds while the
            // frames run.
            auto [x2, y2] = at(600);
            s.comets.push_back(MakeParticle(x2, y2, beyond ? 800.0001f : 800.0f, 0, 0));
            s.planets.push_back(MakeBody("Mars", false, 1e-3f, 0.1f, -x2, -y2));
            s.planets.back().z = beyond ? -800.0001f : -800.0f;
            break;
        }
        case 3: {  // the lone reference body at squared speed exactly 2000, or above it
            // Squared speeds are 2000, 2000, 2500, 3600 and 2017. With no other body there is no
            // pull, so the limit sees exactly these values.
            const float speeds[][2] = {{40, 20}, {20, -40}, {50, 0}, {0, -60}, {44, 9}};
            int k = dice.Int(0, 4);
            s.planets[0].vx = speeds[k][0];
            s.planets[0].vy = speeds[k][1];
            break;
        }
        case 4: {  // four coincident planets: the last one outlives the first cycle beside the
                   // survivor, and two coincident asteroids
            float x = dice.Uniform(3, 6), y = dice.Uniform(-2, 2);
            for (int k = 0; k < 4; ++k) {
                // The masses are 40, 30, 20 and 10. The 40 absorbs the 30; the 20, now at index 2,
                // is absorbed by the 70; the 10 slides into index 2 after that turn's search, so
                // the pass ends with 90 and 10. Each of these two takes one of the asteroids.
                s.planets.push_back(MakeBody("Venus", false, 40.0f - 10 * k, 0.2f, x, y));
            }
            s.asteroids.push_back(MakeParticle(x, y, 0, 0, 0));
            s.asteroids.push_back(MakeParticle(x, y, 0, 0, 0));
            s.comets.push_back(MakeParticle(x, y, 0, 0, 0));
            break;
        }
        default: {  // a drop on the centre of mass of a resting system
            // The view centre is at the origin, so this drop maps onto the sun itself and takes
            // the r == 0 branch of the seeding, as does the asteroid added after it.
            ModelPlanet p = MakeBody("Earth", false, 1, 0.2f, 0, 0);
            s.steps.push_back(DropStep(p));
            s.steps.push_back(AsteroidsStep({MakeParticle(0, 0, 0, 0, 0)}));
            break;
        }
    }
    // The lab refuses a negative count; none at all pauses the integration.
    s.cyclesPerDraw = dice.Chance(0.1) ? 0 : dice.Int(1, 2);
    s.steps.push_back(RunStep(dice.Int(1, 5)));
    return s;
}

// ---------------------------------------------------------------------------------------------
// Comparison.

// The lab prints a negative zero as "-0", which a JSON reader takes for the integer 0; spell it
// as a float so its sign survives.
FloatJson ParseLab(const std::string& out) {
    std::string text;
    text.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        text += out[i];
        bool valueStart = out[i] == ':' || out[i] == '[' || out[i] == ',';
        // Matches a whole value of -0 that is followed by a delimiter, so -0.5 is left alone.
        // "x":-0, becomes "x":-0.0, and the index then skips the two characters already written.
        if (valueStart && out.compare(i + 1, 2, "-0") == 0 && i + 3 < out.size() &&
            (out[i + 3] == ',' || out[i + 3] == ']' || out[i + 3] == '}')) {
            text += "-0.0";
            i += 2;
        }
    }
    return FloatJson::parse(text);
}

// Remembers the first difference and ignores the rest, since one wrong value usually drags later
// ones along. An empty first_ means that everything matched so far.
class Comparer {
  public:
    explicit Comparer(std::string context) : context_(std::move(context)) {}

    void Float(const FloatJson& game, float model, const std::string& where) {
        if (!first_.empty()) return;
        float value = game.get<float>();
        // Comparing bits tells 0 from -0, which == would treat as equal, and lets two NaNs with
        // the same bits match.
        if (std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(model)) {
            std::ostringstream o;
            // Nine significant digits are enough to tell any two different floats apart in the
            // message.
            o.precision(9);
            o << where << ": lab " << value << ", model " << model;
            first_ = o.str();
        }
    }
    template <class T>
    void Same(const T& game, const T& model, const std::string& where) {
        if (!first_.empty()) return;
        if (!(game == model)) first_ = where + " differs";
    }
    bool Ok() const { return first_.empty(); }
    std::string Report() const { return first_ + "\n" + context_; }

  private:
    std::string context_, first_;
};

void ComparePlanets(Comparer& c, const FloatJson& game, const std::vector<ModelPlanet>& model) {
    c.Same(game.size(), model.size(), "planets.length");
    // Stops on a length mismatch, because the loop indexes the lab's list by the model's size and
    // could run past its end.
    if (!c.Ok()) return;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const FloatJson& g = game[i];
        const ModelPlanet& m = model[i];
        std::string at = "planets[" + std::to_string(i) + "].";
        c.Same(g.at("title").get<std::string>(), m.title, at + "title");
        c.Same(g.at("isStar").get<bool>(), m.isStar, at + "isStar");
        c.Same(g.at("novad").get<bool>(), m.novad, at + "novad");
        c.Float(g.at("mass"), m.mass, at + "mass");
        c.Float(g.at("scale"), m.scale, at + "scale");
        c.Float(g.at("radius"), m.radius, at + "radius");
        c.Float(g.at("x"), m.x, at + "x");
        c.Float(g.at("y"), m.y, at + "y");
        c.Float(g.at("z"), m.z, at + "z");
        c.Float(g.at("vx"), m.vx, at + "vx");
        c.Float(g.at("vy"), m.vy, at + "vy");
    }
}

// Serves asteroids and comets alike; the name goes into the path of the reported value, such as
// comets[1].vx.
void CompareParticles(Comparer& c, const FloatJson& game, const std::vector<ModelParticle>& model,
                      const std::string& name) {
    c.Same(game.size(), model.size(), name + ".length");
    if (!c.Ok()) return;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const FloatJson& g = game[i];
        const ModelParticle& m = model[i];
        std::string at = name + "[" + std::to_string(i) + "].";
        c.Float(g.at("x"), m.x, at + "x");
        c.Float(g.at("y"), m.y, at + "y");
        c.Float(g.at("z"), m.z, at + "z");
        c.Float(g.at("vx"), m.vx, at + "vx");
        c.Float(g.at("vy"), m.vy, at + "vy");
    }
}

// Runs one scenario on the lab and the model; returns an empty string when every printed value
// agrees, else the first difference and the scenario.
std::string Check(const Scenario& s, const ModelRun& run) {
    std::string text = ScenarioText(s);
    std::ostringstream out, err;
    int status = RunScenario(text, out, err);
    // A scenario the lab refuses is reported as a difference, with its error output, before any
    // attempt to parse the result.
    if (status != 0) return "lab failed: " + err.str() + "\n" + text;
    FloatJson game = ParseLab(out.str());
    Comparer c(s.family + " scenario: " + text);
    const Model& m = run.model;
    // The order of these checks decides which difference is reported, as the first one found wins.
    c.Same(game.at("frames").get<int>(), run.frames, "frames");
    c.Float(game.at("deltaT"), m.deltaT, "deltaT");
    ComparePlanets(c, game.at("planets"), m.planets);
    CompareParticles(c, game.at("asteroids"), m.asteroids, "asteroids");
    CompareParticles(c, game.at("comets"), m.comets, "comets");
    // The label counts planets, asteroids and comets together, so it should match the sizes of the
    // model's three lists.
    if (run.endsWithFrames) {
        std::size_t total = m.planets.size() + m.asteroids.size() + m.comets.size();
        c.Same(game.at("labels").at("objCount").get<std::string>(),
               std::to_string(total) + " Objects", "labels.objCount");
    }
    return c.Ok() ? std::string() : c.Report();
}

TEST(PhysicsModel, GeneratedScenariosMatchThePlainModelBitForBit) {
    using Family = Scenario (*)(Dice&);
    struct Batch {
        Family make;
        int count;
    };
    // Seeds run on from batch to batch, so changing a count gives every later family different
    // scenarios. In total there are 580.
    const Batch batches[] = {{Orbits, 80},   {CloseDrops, 80},        {StarCrowd, 120},
                             {Swallows, 60}, {ReferenceAbsorbed, 40}, {Escapes, 80},
                             {Edges, 120}};
    Tally total;
    int scenarios = 0, failures = 0;
    std::uint32_t seed = 20240611;
    for (const Batch& batch : batches) {
        for (int i = 0; i < batch.count; ++i) {
            Dice dice(seed++);
            Scenario s = batch.make(dice);
            ModelRun run = RunModel(s);
            std::string difference = Check(s, run);
            ++scenarios;
            // The tally comes from the model alone and is added even when the scenario failed to
            // match.
            total += run.model.tally;
            if (!difference.empty()) {
                // The seed has already been advanced by the Dice line above, hence the minus one.
                // Building a Dice from the printed number and calling the same family repeats the
                // scenario.
                ADD_FAILURE() << "seed " << seed - 1 << ": " << difference;
                // After three failures the test ends here, without the coverage checks below,
                // whose totals would be incomplete.
                if (++failures >= 3) return;
            }
        }
    }
    // The generated cases must reach every kind of event they are meant to cover.
    EXPECT_GT(total.merges, 0);
    EXPECT_GT(total.equalMassMerges, 0);
    EXPECT_GT(total.referenceAbsorbed, 0);
    EXPECT_GT(total.classChanges, 0);
    EXPECT_GT(total.collapses, 0);
    EXPECT_GT(total.asteroidHits, 0);
    EXPECT_GT(total.cometHits, 0);
    EXPECT_GT(total.planetEscapes, 0);
    EXPECT_GT(total.asteroidEscapes, 0);
    EXPECT_GT(total.cometEscapes, 0);
    EXPECT_GT(total.speedLimits, 0);
    std::cout << "[ model    ] " << scenarios << " scenarios: " << total.merges << " merges ("
              << total.equalMassMerges << " of equal masses, " << total.referenceAbsorbed
              << " absorbing the reference body), " << total.classChanges << " class changes, "
              << total.collapses << " collapses, " << total.asteroidHits << " asteroids and "
              << total.cometHits << " comets swallowed, " << total.planetEscapes << " planets, "
              << total.asteroidEscapes << " asteroids and " << total.cometEscapes
              << " comets escaped, " << total.speedLimits << " speed limits\n";
}

}  // namespace
}  // namespace orrery::lab
