#include "bodies/orbit_preview.hpp"

#include <algorithm>

#include "bodies/spawning.hpp"
#include "platform/task_runner.hpp"

namespace orrery {

namespace {

// The cycle's state with none of the play scene's objects: no effects, sounds or statistics,
// only the lists the cycle walks.
class CopiedSystem : public ComponentOf<CopiedSystem, GameState> {
  public:
    bool CallControl(std::string_view) override { return false; }
    std::vector<CycleEvent>& events() { return events_; }
};

// What the cycle reads and writes of a planet. The copy's object stands where the live one
// does, so the escape test measures from the same place.
void CopyBody(const Planet& from, Planet& to) {
    to.title = from.title;
    to.isStar = from.isStar;
    to.scale = from.scale;
    to.mass = from.mass;
    to.radius = from.radius;
    to.initRadius = from.initRadius;
    to.flareRate = from.flareRate;
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.vx = from.vx;
    to.vy = from.vy;
    to.dx = from.dx;
    to.dy = from.dy;
    to.isReady = from.isReady;
    to.transform().SetPosition(from.StandingPosition());
    to.moved = false;
}

}  // namespace

struct OrbitAheadRunner::Copy {
    World& world;
    TaskRunner inline_{1};
    CopiedSystem state;
    std::vector<std::unique_ptr<SceneObject>> pool;
    std::unique_ptr<SceneObject> cometObject;
    // The body whose path is drawn: a planet of the copy, or its comet.
    Planet* planet = nullptr;
    Comet* comet = nullptr;
    // A body dropped in a frame starts with the next one: from this cycle on it may take in
    // what it touches, at the size its start gives it.
    Planet* fresh = nullptr;
    int startsAt = 0;

    explicit Copy(World& w) : world(w) {}

    Planet& Body(std::size_t k) {
        while (pool.size() <= k) {
            auto object =
                std::make_unique<SceneObject>(world, "Orbit Ahead", SceneObject::Unlisted{});
            object->AddComponent<Planet>();
            pool.push_back(std::move(object));
        }
        return *pool[k]->GetComponent<Planet>();
    }

    // The live planets and the constants of the cycle; nothing else of the game.
    void Take(const GameState& game) {
        state.planets.clear();
        state.comets.clear();
        state.events().clear();
        for (std::size_t k = 0; k < game.planets.size(); ++k) {
            Planet& body = Body(k);
            CopyBody(*game.planets[k], body);
            state.planets.push_back(&body);
        }
        state.numPlanets = static_cast<int>(state.planets.size());
        state.numComets = 0;
        // The cycle keeps the comets it has read and reads only those that join its list: the
        // copy's one comet is new with every seed, so the cycle first sees it leave.
        state.cyclesPerDraw = 0;
        state.RunCycles(inline_);
        state.magicNumber = game.magicNumber;
        state.magicNumber2 = game.magicNumber2;
        state.deltaT = game.deltaT;
        state.camOffset = game.camOffset;
        state.cyclesPerDraw = 1;
        // The copy runs from the next frame, whose start comes before its cycles.
        for (Planet* p : state.planets) {
            if (!p->isReady) Start(*p);
        }
        fresh = nullptr;
        startsAt = std::max(game.cyclesPerDraw, 0);
        planet = nullptr;
        comet = nullptr;
    }

    // As a planet's start-up sizes it and makes it ready, which takes no part in the cycle.
    static void Start(Planet& p) {
        p.radius = p.initRadius = 3 * p.scale;
        p.isReady = true;
    }

    Vector3 Place() const {
        if (comet) return {comet->x / GameState::distPerUnit, comet->y / GameState::distPerUnit, 0};
        return {planet->x, planet->y, 0};
    }

    // What this cycle did to the followed body: it went into another, or out of the system.
    void Judge(bool& merged, bool& escaped) const {
        for (const CycleEvent& e : state.cycleEvents()) {
            using Kind = CycleEvent::Kind;
            if (planet && e.kind == Kind::kMerge && (e.planet == planet || e.survivor == planet))
                merged = true;
            if (planet && e.kind == Kind::kEscapedPlanet && e.planet == planet) escaped = true;
            if (comet && e.kind == Kind::kSwallowedComet && e.comet == comet) merged = true;
            if (comet && e.kind == Kind::kEscapedComet && e.comet == comet) escaped = true;
        }
    }
};

OrbitAheadRunner::OrbitAheadRunner(World& world) : copy_(std::make_unique<Copy>(world)) {}

OrbitAheadRunner::~OrbitAheadRunner() = default;

bool OrbitAheadRunner::SeedDrop(const GameState& game, Vector3 dropAt, const Planet& record,
                                bool startsAtOnce) {
    if (game.planets.empty()) return false;
    Copy& c = *copy_;
    c.Take(game);
    // As AddPlanet makes it: the template's values, the dock item's, then its orbit.
    Planet& body = c.Body(game.planets.size());
    const Planet* fresh = game.planet ? game.planet->GetComponent<Planet>() : nullptr;
    body.z = fresh ? fresh->z : 0;
    body.dx = fresh ? fresh->dx : 0;
    body.dy = fresh ? fresh->dy : 0;
    body.vx = fresh ? fresh->vx : 0;
    body.vy = fresh ? fresh->vy : 0;
    body.flareRate = fresh ? fresh->flareRate : 5;
    body.initRadius = 0;
    body.title = record.title;
    body.isStar = record.isStar;
    body.mass = record.mass;
    body.scale = record.scale;
    body.radius = record.radius;
    Vector2 p = MapDropPoint(game, dropAt.x, dropAt.y);
    body.x = p.x;
    body.y = p.y;
    body.isReady = false;
    body.moved = false;
    c.state.planets.push_back(&body);
    c.state.numPlanets += 1;
    UpdateSystem(c.state, c.state.numPlanets - 1);
    c.planet = c.fresh = &body;
    if (startsAtOnce) c.startsAt = 0;
    return true;
}

bool OrbitAheadRunner::SeedFollowed(const GameState& game, const Planet& followed) {
    auto at = std::find(game.planets.begin(), game.planets.end(), &followed);
    if (at == game.planets.end() || at == game.planets.begin()) return false;
    Copy& c = *copy_;
    c.Take(game);
    c.planet = c.state.planets[static_cast<std::size_t>(at - game.planets.begin())];
    return true;
}

bool OrbitAheadRunner::SeedComet(const GameState& game, Vector3 at, float vx, float vy) {
    if (game.planets.empty()) return false;
    Copy& c = *copy_;
    c.Take(game);
    if (!c.cometObject) {
        c.cometObject =
            std::make_unique<SceneObject>(c.world, "Comet Ahead", SceneObject::Unlisted{});
        c.cometObject->AddComponent<Comet>();
    }
    Comet& comet = *c.cometObject->GetComponent<Comet>();
    const Comet* fresh = game.comet ? game.comet->GetComponent<Comet>() : nullptr;
    comet.z = fresh ? fresh->z : 0;
    comet.cx = comet.cy = comet.dx = comet.dy = 0;
    comet.x = at.x;
    comet.y = at.y;
    comet.vx = -vx / GameState::distPerUnit;
    comet.vy = -vy / GameState::distPerUnit;
    comet.moved = false;
    c.state.comets.push_back(&comet);
    c.state.numComets = 1;
    c.comet = &comet;
    return true;
}

OrbitAhead OrbitAheadRunner::Run(int cycles) {
    Copy& c = *copy_;
    OrbitAhead ahead;
    if (!c.planet && !c.comet) return ahead;
    ahead.points.reserve(static_cast<std::size_t>(std::max(cycles, 0)) + 1);
    ahead.points.push_back(c.Place());
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (c.fresh && cycle == c.startsAt) Copy::Start(*c.fresh);
        c.state.RunCycles(c.inline_);
        c.Judge(ahead.merges, ahead.escapes);
        if (ahead.merges) break;
        ahead.points.push_back(c.Place());
        if (ahead.escapes) break;
    }
    c.planet = c.fresh = nullptr;
    c.comet = nullptr;
    return ahead;
}

OrbitAhead PreviewOrbit(const GameState& game, Vector3 dropAt, const Planet& record, int cycles) {
    OrbitAheadRunner runner(game.world());
    if (!runner.SeedDrop(game, dropAt, record)) return {};
    return runner.Run(cycles);
}

OrbitAhead PreviewFollowed(const GameState& game, const Planet& followed, int cycles) {
    OrbitAheadRunner runner(game.world());
    if (!runner.SeedFollowed(game, followed)) return {};
    return runner.Run(cycles);
}

OrbitAhead PreviewComet(const GameState& game, Vector3 at, float vx, float vy, int cycles) {
    OrbitAheadRunner runner(game.world());
    if (!runner.SeedComet(game, at, vx, vy)) return {};
    return runner.Run(cycles);
}

}  // namespace orrery
