// One integration cycle: clear the pull, merge and swallow touching bodies, sum the pull of
// every planet on every body, then move planets, asteroids and comets. Every sum and product
// is taken in the order written here, in single precision, so the same state gives the same
// bits on every build, vector width and thread count.
//
// The asteroids' state is the flat arrays of their list (AsteroidList); comets are copied into
// flat arrays for the frame's cycles (ParticleField). The touch tests
// share the pull's distances: the planet rows find whether any two planets touch while they
// sum their pull, and when none do, the collision pass can only swallow particles, which the
// particle pass finds while it sums the pull. The swallows and escapes it finds are applied
// afterwards in the order the cycle visits them, so every removal happens as it would one body
// at a time; each is recorded as an event, whose sound and effect the play layer shows after
// the frame's cycles. A cycle in which planets touch takes the plain path.
#include <algorithm>
#include <cmath>

#include "platform/backend.hpp"
#include "platform/float_functions.hpp"
#include "platform/task_runner.hpp"
#include "platform/world.hpp"
#include "simulation/game_state.hpp"
#include "simulation/nbody_kernel.hpp"
#include "simulation/particle_field.hpp"
#include "simulation/physics_rules.hpp"

namespace orrery {

namespace {

// Work per chunk of a threaded pass, in planet-body pairs, and the particle chunk it gives:
// always a multiple of the kernel's lanes, so no two chunks write the same vector.
constexpr std::size_t kPairsPerChunk = 1 << 15;

std::size_t ChunkFor(std::size_t pairsPerBody, std::size_t most) {
    std::size_t bodies = kPairsPerChunk / std::max<std::size_t>(pairsPerBody, 1);
    bodies = std::clamp<std::size_t>(bodies, kKernelLanes * 8, most);
    return bodies / kKernelLanes * kKernelLanes;
}

// Planet rows per chunk. One range of all rows takes each pair once, so it stays whole unless
// it would be more than a thread's share of the job; then the rows are spread over the threads,
// each range taking its own pairs once and the rest from both sides.
std::size_t RowsFor(std::size_t planets, std::size_t particles, std::size_t threads) {
    const double ownPairs = 0.5 * double(planets) * double(planets);
    const double job = ownPairs + double(planets) * double(particles);
    if (threads <= 1 || ownPairs * double(threads) <= job) return std::max<std::size_t>(planets, 1);
    const std::size_t rows = (planets + threads - 1) / threads;
    return (rows + kKernelLanes - 1) / kKernelLanes * kKernelLanes;
}

// A planet's move and place cost about as much as a tenth of a comet's; a hundred planets move
// on one thread, as handing them out would cost as much as it saves.
constexpr std::size_t kPlanetsPerChunk = 128;

// What a pass takes on one thread, in nanoseconds, for the task runner to judge whether
// handing it out pays: a pair's pull takes about 4 ns over the kernel's lanes, a particle's
// move a nanosecond, a comet's move with its hand-back and tail some hundreds. A planet's move
// is mostly its object's place, whose lines cross to a worker and back: what handing it out
// saves is counted, a few nanoseconds (300 and 1,000 planets move sooner on the caller).
double PullNanoseconds(std::size_t pairs) {
    return double(pairs) * 4.0 / double(Kernel().lanes);
}
constexpr double kNanosecondsPerMove = 1, kNanosecondsPerComet = 300, kNanosecondsPerPlanet = 2;

// A comet's place takes some nanoseconds on the thread that last wrote it and several times
// that on another, where its object's lines must cross first.
constexpr std::size_t kCometsPerPlace = 64;
constexpr double kNanosecondsPerPlace = 40;

std::size_t Chunks(std::size_t count, std::size_t chunk) {
    return (count + chunk - 1) / chunk;
}

template <class T>
void GrowTo(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(n);
}

inline float Distance2D(float ax, float ay, float bx, float by) {
    float ex = ax - bx;
    float ey = ay - by;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

void GameState::RunCycles(TaskRunner& tasks) {
    events_.clear();
    asteroids.Tidy();
    roidsInScene = AsteroidsInSceneCoordinates();
    // The arrays follow the list even in a frame without cycles, so that they never keep a
    // body that left.
    cometField.Join(comets, tasks);
    for (int cycle = 0; cycle < cyclesPerDraw; ++cycle)
        RunCycle(tasks);
    PlaceMovedBodies(tasks);
}

// The one pass of a frame that writes the objects of planets and comets: the cycles wrote only
// the bodies' own values. A comet's object hangs from the system and carries no other body, so
// the comets are placed on any thread; planets are placed in their order.
void GameState::PlaceMovedBodies(TaskRunner& tasks) {
    for (Planet* p : planets) {
        if (p->moved) p->Place(false);
    }
    tasks.ParallelFor(
        comets.size(), kCometsPerPlace,
        [this](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                if (comets[i]->moved) comets[i]->Place();
        },
        double(comets.size()) * kNanosecondsPerPlace);
}

void GameState::RunCycle(TaskRunner& tasks) {
    for (Planet* p : planets)
        p->dx = p->dy = 0;
    planetField.Gather(planets);
    if (Pull(true, tasks)) {
        CollisionPass();
        planetField.Gather(planets);
        Pull(false, tasks);
    } else {
        SwallowParticles();
    }
    MovePlanets(tasks);
    MoveParticles(tasks);
}

// The planet rows, the asteroids and the comets in one job, in chunks in that order. Whether
// planets touch is known only at its end; when they do, the particles' pull is taken again
// after the collision pass, so taking it early costs only a cycle in which bodies merge.
bool GameState::Pull(bool findHits, TaskRunner& tasks) {
    const PlanetArrays planets = planetField.arrays();
    const std::size_t n = planets.count;
    const std::size_t chunk = ChunkFor(n, 8192);
    ParticleHits* const hits[] = {&roidHits, &cometHits};
    const ParticleArrays arrays[] = {asteroids.arrays(), cometField.arrays()};
    const std::size_t particles = arrays[0].count + arrays[1].count;
    const double nanoseconds = PullNanoseconds(n * (particles + n / 2));
    // A job kept on the caller takes its planet rows in one range.
    const std::size_t threads = tasks.Pays(nanoseconds) ? std::size_t(tasks.threadCount()) : 1;
    const std::size_t rows = RowsFor(n, particles, threads);
    const std::size_t rowChunks = Chunks(n, rows);
    const std::size_t chunks[] = {Chunks(arrays[0].count, chunk), Chunks(arrays[1].count, chunk)};
    GrowTo(chunkTouch, rowChunks);
    pullCut = {rowChunks, chunk};
    for (int f = 0; f < 2; ++f) {
        GrowTo(hits[f]->perChunk, chunks[f] * n);
        GrowTo(hits[f]->touched, chunks[f]);
        GrowTo(hits[f]->first, n);
    }
    const KernelOps& kernel = Kernel();
    auto pullRows = [&](std::size_t c) {
        const std::size_t begin = c * rows, end = std::min(begin + rows, n);
        chunkTouch[c] = kernel.pullPlanets(planets, planetField.dx(), planetField.dy(), begin, end);
    };
    auto pullParticles = [&](int f, std::size_t c) {
        const std::size_t begin = c * chunk, end = std::min(begin + chunk, arrays[f].count);
        std::int32_t* first = findHits ? &hits[f]->perChunk[c * n] : nullptr;
        kernel.pullParticles(planets, arrays[f], begin, end, first);
        if (first)
            hits[f]->touched[c] = std::any_of(first, first + n, [](auto i) { return i >= 0; });
    };
    tasks.ParallelFor(
        rowChunks + chunks[0] + chunks[1], 1,
        [&](std::size_t c, std::size_t, std::size_t) {
            if (c < rowChunks) {
                pullRows(c);
            } else if (c < rowChunks + chunks[0]) {
                pullParticles(0, c - rowChunks);
            } else {
                pullParticles(1, c - rowChunks - chunks[0]);
            }
        },
        nanoseconds);
    if (std::any_of(chunkTouch.begin(), chunkTouch.begin() + static_cast<std::ptrdiff_t>(rowChunks),
                    [](std::uint8_t t) { return t != 0; }))
        return true;
    if (findHits) {
        CombineHits(roidHits, chunks[0]);
        CombineHits(cometHits, chunks[1]);
    }
    return false;
}

// Chunks that no planet touches are skipped: a particle within some planet's reach is rare.
void GameState::CombineHits(ParticleHits& hits, std::size_t chunks) const {
    const std::size_t n = planetField.count();
    std::fill_n(hits.first.begin(), n, -1);
    for (std::size_t c = 0; c < chunks; ++c) {
        if (!hits.touched[c]) continue;
        for (std::size_t m = 0; m < n; ++m) {
            if (hits.first[m] < 0) hits.first[m] = hits.perChunk[c * n + m];
        }
    }
}

// The collision pass when no two planets touch: each planet in turn swallows the first
// particle within its reach that an earlier planet has not swallowed in this cycle.
void GameState::SwallowParticles() {
    const std::size_t n = planets.size();
    auto takeRoid = [this](std::int64_t hit, const Planet& planet) -> std::int64_t {
        if (hit < 0) return -1;
        if (asteroids.Taken(static_cast<std::size_t>(hit))) {
            hit = asteroids.FirstWithin(planet.x, planet.y, TouchReach(planet.radius),
                                        static_cast<std::size_t>(hit) + 1);
            if (hit < 0) return -1;
        }
        asteroids.Take(static_cast<std::size_t>(hit));
        return hit;
    };
    auto takeComet = [this](std::int64_t hit, const Planet& planet) -> Comet* {
        if (hit < 0) return nullptr;
        std::size_t index = static_cast<std::size_t>(hit);
        if (!cometField.body(index)) {
            hit = cometField.FirstWithin(planet.x, planet.y, TouchReach(planet.radius), index + 1);
            if (hit < 0) return nullptr;
            index = static_cast<std::size_t>(hit);
        }
        auto* comet = static_cast<Comet*>(cometField.body(index));
        cometField.Retire(index);
        return comet;
    };
    swallowed.clear();
    if (swallowed.capacity() < 2 * n) swallowed.reserve(2 * n);
    for (std::size_t m = 0; m < n; ++m) {
        const Planet& planet = *planets[m];
        if (std::int64_t lane = takeRoid(roidHits.first[m], planet); lane >= 0)
            swallowed.push_back({nullptr, static_cast<std::size_t>(lane)});
        if (Comet* hit = takeComet(cometHits.first[m], planet)) swallowed.push_back({hit, 0});
    }
    // A taken asteroid stays in the list until its collision removes it, so its index is
    // counted when it is removed.
    for (const Swallow& s : swallowed) {
        if (s.comet) {
            SwallowComet(s.comet);
        } else {
            SwallowAsteroid(asteroids.IndexOfLane(s.roidLane));
        }
    }
}

// The plain collision pass, for cycles in which planets touch.
void GameState::CollisionPass() {
    for (std::size_t m = 0; m < planets.size(); ++m) {
        for (std::size_t b = 0; b < planets.size(); ++b) {
            if (b == m) continue;
            const Planet& outer = *planets[m];
            const Planet& inner = *planets[b];
            float d = Distance2D(outer.x, outer.y, inner.x, inner.y);
            if (d <= TouchReach(outer.radius + inner.radius)) {
                bool outerSurvives = m == 0 || outer.mass > inner.mass;
                MergePlanets(outerSurvives ? m : b, outerSurvives ? b : m);
                break;
            }
        }
        if (m >= planets.size()) break;
        const Planet& planet = *planets[m];
        float reach = TouchReach(planet.radius);
        if (std::int64_t hit = asteroids.FirstWithin(planet.x, planet.y, reach); hit >= 0)
            SwallowAsteroid(asteroids.IndexOfLane(static_cast<std::size_t>(hit)));
        if (std::int64_t hit = cometField.FirstWithin(planet.x, planet.y, reach); hit >= 0) {
            auto index = static_cast<std::size_t>(hit);
            auto* struck = static_cast<Comet*>(cometField.body(index));
            cometField.Retire(index);
            SwallowComet(struck);
        }
    }
}

void GameState::MovePlanet(std::size_t m) {
    Planet& p = *planets[m];
    p.dx = planetField.dx()[m];
    p.dy = planetField.dy()[m];
    p.vx = p.vx + (deltaT * p.dx) * magicNumber2;
    p.vy = p.vy + (deltaT * p.dy) * magicNumber2;
    float s = p.vx * p.vx + p.vy * p.vy;
    if (s > kSpeedLimitSquared) {
        float k = kSpeedLimitSquared / s;
        p.vx = k * p.vx;
        p.vy = k * p.vy;
    }
    p.x = p.x + deltaT * p.vx;
    p.y = p.y + deltaT * p.vy;
    p.moved = true;
}

// A planet's move writes its own values alone, and its escape test reads the reference body's
// place. So the reference body moves and is placed first, and when every planet hangs from
// its parent, so that no planet's place moves another, the rest move in chunks on any thread
// and are placed by the frame's serial pass; otherwise each is placed as it moves.
void GameState::MovePlanets(TaskRunner& tasks) {
    const std::size_t n = planets.size();
    if (n == 0) return;
    bool shared = true;
    for (std::size_t m = 1; m < n && shared; ++m)
        shared = planets[m]->transform().parent() == planets[0]->transform().parent();
    std::int64_t last = -1;
    for (std::size_t m = 0; m < (shared ? 1 : n); ++m) {
        MovePlanet(m);
        planets[m]->Place(false);
        if (Escaped(ReferencePosition(), planets[m]->transform()))
            last = static_cast<std::int64_t>(m);
    }
    if (shared) {
        const Vector3 reference = ReferencePosition();
        // Under a parent that neither moves, turns nor scales, a planet stands where it is;
        // the way through its parent's transforms could at most turn -0 into +0.
        const Transform* parent = planets[0]->transform().parent();
        const bool direct = !parent || parent->IsIdentityChain();
        const std::size_t chunks = Chunks(n - 1, kPlanetsPerChunk);
        GrowTo(chunkEscape, chunks);
        tasks.ParallelFor(
            n - 1, kPlanetsPerChunk,
            [&](std::size_t c, std::size_t b, std::size_t e) {
                chunkEscape[c] = -1;
                for (std::size_t m = b + 1; m <= e; ++m) {
                    MovePlanet(m);
                    const Planet& p = *planets[m];
                    if (Escaped(reference, direct ? Vector3{p.x, p.y, p.z} : p.StandingPosition()))
                        chunkEscape[c] = static_cast<std::int64_t>(m);
                }
            },
            double(n) * kNanosecondsPerPlanet);
        for (std::size_t c = chunks; c-- > 0 && last <= 0;)
            last = std::max(last, chunkEscape[c]);
    }
    if (last >= 0)
        RemovePlanet(planets[static_cast<std::size_t>(last)], CycleEvent::Kind::kEscapedPlanet);
}

// Asteroids hang from `system`: their coordinates are scene coordinates when it, and every
// parent above it, stands at the origin unturned and unscaled and a simulation unit is a scene
// unit.
bool GameState::AsteroidsInSceneCoordinates() const {
    if (distPerUnit != 1) return false;
    return !system || system->transform.IsIdentityChain();
}

// Where Asteroid.Place puts an asteroid: its object under `system` is given the scene position
// (x, y, z) / distPerUnit, and shows it as its parent's transform gives it back.
Vector3 GameState::AsteroidScenePosition(std::size_t lane) const {
    const Vector3 at = asteroids.PositionAt(lane) / distPerUnit;
    if (!system) return at;
    const Transform& parent = system->transform;
    return parent.TransformPoint(parent.InverseTransformPoint(at));
}

// The asteroids and the comets move in one job, the asteroids' chunks first: neither reads the
// other, and the escaped asteroid is removed before the escaped comet, as when one list moves
// after the other. The reference body does not move here, so its position is read once.
void GameState::MoveParticles(TaskRunner& tasks) {
    const Vector3 reference = ReferencePosition();
    const EscapeTest escape{reference.x, reference.y, reference.z};
    const ParticleArrays roids = asteroids.arrays();
    const std::size_t lead = pullCut.rowChunks;
    const std::size_t perChunk = pullCut.particlesPerChunk;
    const std::size_t roidChunks = Chunks(roids.count, perChunk);
    const std::size_t cometChunks = Chunks(cometField.count(), perChunk);
    GrowTo(chunkEscape, roidChunks + cometChunks);
    const KernelOps& kernel = Kernel();
    // Where the asteroids' coordinates are not scene coordinates, each is tested where its
    // object would stand.
    auto moveRoids = [&](std::size_t begin, std::size_t end) {
        std::int64_t last = kernel.moveParticles(roids, begin, end, deltaT, magicNumber2,
                                                 roidsInScene ? &escape : nullptr);
        if (roidsInScene) return last;
        asteroids.ForEachLane(begin, end, [&](std::size_t lane, std::size_t) {
            if (Escaped(reference, AsteroidScenePosition(lane)))
                last = static_cast<std::int64_t>(lane);
        });
        return last;
    };
    const double nanoseconds = double(roids.count) * kNanosecondsPerMove +
                               double(cometField.count()) * kNanosecondsPerComet;
    tasks.ParallelFor(
        lead + roidChunks + cometChunks, 1,
        [&](std::size_t job, std::size_t, std::size_t) {
            if (job < lead) return;
            const std::size_t c = job - lead;
            if (c < roidChunks) {
                const std::size_t begin = c * perChunk;
                chunkEscape[c] = moveRoids(begin, std::min(begin + perChunk, roids.count));
            } else {
                const std::size_t begin = (c - roidChunks) * perChunk;
                chunkEscape[c] =
                    MoveComets(reference, begin, std::min(begin + perChunk, cometField.count()));
            }
        },
        nanoseconds);
    auto lastOf = [&](std::size_t from, std::size_t to) -> std::int64_t {
        for (std::size_t c = to; c-- > from;) {
            if (chunkEscape[c] >= 0) return chunkEscape[c];
        }
        return -1;
    };
    if (std::int64_t lane = lastOf(0, roidChunks); lane >= 0) {
        RemoveAsteroid(asteroids.IndexOfLane(static_cast<std::size_t>(lane)),
                       CycleEvent::Kind::kEscapedAsteroid);
        numRoids -= 1;
    }
    if (std::int64_t index = lastOf(roidChunks, roidChunks + cometChunks); index >= 0) {
        auto* comet = static_cast<Comet*>(cometField.body(static_cast<std::size_t>(index)));
        cometField.Retire(static_cast<std::size_t>(index));
        RemoveComet(comet, CycleEvent::Kind::kEscapedComet);
    }
}

// Comets [begin, end): their moves, and the last that escaped, or -1. Comets are handed back
// every cycle; a hand-back writes the comet's own values alone, so it runs on whichever thread
// moves it, and the frame's serial pass places its object.
std::int64_t GameState::MoveComets(Vector3 reference, std::size_t begin, std::size_t end) {
    const EscapeTest escape{reference.x, reference.y, reference.z};
    const bool inKernel = cometField.sceneCoordinates();
    std::int64_t last = Kernel().moveParticles(cometField.arrays(), begin, end, deltaT,
                                               magicNumber2, inKernel ? &escape : nullptr);
    for (std::size_t i = begin; i < end; ++i) {
        auto* comet = static_cast<Comet*>(cometField.body(i));
        if (!comet) continue;
        cometField.WriteBack(i);
        if (!inKernel && Escaped(reference, comet->StandingPosition()))
            last = static_cast<std::int64_t>(i);
    }
    return last;
}

}  // namespace orrery
