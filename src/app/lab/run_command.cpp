#include "app/lab/run_command.hpp"

#include <ostream>
#include <variant>

#include "app/lab/json_reader.hpp"
#include "app/lab/session.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

constexpr long long kMaxFrames = 2147483647;

struct BodyValues {
    std::string title;
    bool isStar = false;
    float mass = 0, scale = 0.2f;
    float x = 0, y = 0, z = 0, vx = 0, vy = 0;
};

struct RunFrames {
    int frames;
};
struct AddPlanetStep {
    BodyValues body;
};
struct AddBeltStep {
    float x, y;
};
struct AddClusterStep {
    float x, y;
};
struct AddAsteroidsStep {
    std::vector<BodyValues> bodies;
};
struct AddCometStep {
    BodyValues body;
};
struct DeltaStep {
    bool plus;
};
using Step = std::variant<RunFrames, AddPlanetStep, AddBeltStep, AddClusterStep, AddAsteroidsStep,
                          AddCometStep, DeltaStep>;

struct Scenario {
    SessionOptions session;
    float deltaT = -0.02f;
    int cyclesPerDraw = 1;
    Vector2 camOffset{0.0f};
    std::vector<BodyValues> planets, asteroids, comets;
    std::vector<Step> steps;
};

BodyValues ReadBody(const FieldReader& f, bool planet) {
    BodyValues b;
    if (planet) {
        b.title = f.String("title", "");
        b.isStar = f.Bool("isStar", false);
        b.mass = f.Float("mass", 0);
        b.scale = f.Float("scale", 0.2f);
    }
    b.x = f.Float("x", 0);
    b.y = f.Float("y", 0);
    b.z = f.Float("z", 0);
    b.vx = f.Float("vx", 0);
    b.vy = f.Float("vy", 0);
    return b;
}

std::vector<BodyValues> ReadBodies(const FieldReader& f, const char* key, bool planet) {
    std::vector<BodyValues> bodies;
    const Json& list = f.Objects(key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        bodies.push_back(
            ReadBody(FieldReader(list[i], f.PathOf(key) + "[" + std::to_string(i) + "]"), planet));
    }
    return bodies;
}

Step ReadStep(const FieldReader& f) {
    if (!f.Has("do")) throw ScriptError(f.PathOf("do") + ": missing");
    std::string kind = f.String("do", "");
    if (kind == "run") {
        if (!f.Has("frames")) throw ScriptError(f.PathOf("frames") + ": missing");
        return RunFrames{static_cast<int>(f.Integer("frames", 0, 0, kMaxFrames))};
    }
    if (kind == "addPlanet") return AddPlanetStep{ReadBody(f, true)};
    if (kind == "addBelt") return AddBeltStep{f.Float("x", 0), f.Float("y", 0)};
    if (kind == "addCluster") return AddClusterStep{f.Float("x", 0), f.Float("y", 0)};
    if (kind == "addAsteroids") return AddAsteroidsStep{ReadBodies(f, "bodies", false)};
    if (kind == "addComet") return AddCometStep{ReadBody(f, false)};
    if (kind == "deltaPlus") return DeltaStep{true};
    if (kind == "deltaMinus") return DeltaStep{false};
    throw ScriptError(f.PathOf("do") + ": unknown step \"" + kind + "\"");
}

Scenario ReadScenario(const Json& json) {
    FieldReader f(json, "");
    Scenario s;
    s.session.platform = f.String("platform", Globals::version);
    if (f.Has("seed")) {
        s.session.seed =
            static_cast<std::uint32_t>(f.Integer("seed", 0, -2147483648LL, 4294967295LL));
    }
    s.session.frameTime = f.Float("frameTime", 1.0f / 60.0f);
    if (!(s.session.frameTime > 0)) throw ScriptError("frameTime: expected a number above 0");
    s.deltaT = f.Float("deltaT", -0.02f);
    s.cyclesPerDraw = static_cast<int>(f.Integer("cyclesPerDraw", 1, -2147483648LL, 2147483647LL));
    if (f.Has("camOffset")) {
        std::vector<float> offset = f.Numbers("camOffset", 2);
        s.camOffset = {offset[0], offset[1]};
    }
    s.planets = ReadBodies(f, "planets", true);
    s.asteroids = ReadBodies(f, "asteroids", false);
    s.comets = ReadBodies(f, "comets", false);
    const Json& steps = f.Objects("steps");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.steps.push_back(ReadStep(FieldReader(steps[i], "steps[" + std::to_string(i) + "]")));
    }
    return s;
}

void ApplyPlanet(Planet& p, const BodyValues& b) {
    p.title = b.title;
    p.isStar = b.isStar;
    p.mass = b.mass;
    p.scale = b.scale;
    p.x = b.x;
    p.y = b.y;
    p.z = b.z;
    p.vx = b.vx;
    p.vy = b.vy;
}

template <class Particle>
Particle* Spawn(GameScript& game, const Ref<SceneObject>& from, const BodyValues& b) {
    SceneObject* object = game.world().Instantiate(*from, &game.system->transform);
    auto* p = object->GetComponent<Particle>();
    p->x = b.x;
    p->y = b.y;
    p->z = b.z;
    p->vx = b.vx;
    p->vy = b.vy;
    return p;
}

// The bodies a scenario starts with join the lists as the play scene starts, unseeded.
void PlaceStartingBodies(GameScript& game, const Scenario& s) {
    for (std::size_t i = 1; i < s.planets.size(); ++i) {
        SceneObject* object = game.world().Instantiate(*game.planet, &game.system->transform);
        auto* p = object->GetComponent<Planet>();
        ApplyPlanet(*p, s.planets[i]);
        game.planets.push_back(p);
    }
    game.numPlanets = static_cast<int>(game.planets.size());
    for (const BodyValues& b : s.asteroids)
        game.asteroids.push_back(Spawn<Asteroid>(game, game.asteroid, b));
    game.numRoids = static_cast<int>(game.asteroids.size());
    for (const BodyValues& b : s.comets)
        game.comets.push_back(Spawn<Comet>(game, game.comet, b));
    game.numComets = static_cast<int>(game.comets.size());
}

struct StepRunner {
    Session& session;
    GameScript& game;
    int& frames;

    void operator()(const RunFrames& step) {
        session.world().RunFrames(step.frames);
        frames += step.frames;
    }
    void operator()(const AddPlanetStep& step) {
        Planet record;
        ApplyPlanet(record, step.body);
        record.radius = 3 * record.scale;
        game.AddPlanet(Vector3(step.body.x, step.body.y, 0), record);
    }
    void operator()(const AddBeltStep& step) { game.AddBelt(step.x, step.y); }
    void operator()(const AddClusterStep& step) { game.AddCluster(step.x, step.y); }
    void operator()(const AddAsteroidsStep& step) {
        int first = static_cast<int>(game.asteroids.size());
        for (const BodyValues& b : step.bodies) {
            game.asteroids.push_back(Spawn<Asteroid>(game, game.asteroid, b));
            game.numRoids += 1;
        }
        game.UpdateSystemRoids(first);
    }
    void operator()(const AddCometStep& step) {
        game.AddComet(Vector3(step.body.x, step.body.y, step.body.z), step.body.vx, step.body.vy);
    }
    void operator()(const DeltaStep& step) {
        if (step.plus) {
            game.DeltaPlus();
        } else {
            game.DeltaMinus();
        }
    }
};

std::string Report(const GameScript& game, int frames) {
    JsonWriter json;
    json.BeginObject().Field("frames", frames).Field("deltaT", game.deltaT);
    WritePlanets(json, game);
    WriteParticles(json, "asteroids", game.asteroids);
    WriteParticles(json, "comets", game.comets);
    json.Key("labels").BeginObject();
    json.Field("objCount", std::string_view(game.objCount ? game.objCount->text : ""));
    json.Field("deltaText", std::string_view(game.deltaText ? game.deltaText->text : ""));
    json.EndObject().EndObject();
    return json.str();
}

}  // namespace

int RunScenario(const std::string& text, std::ostream& out, std::ostream& err) {
    try {
        Scenario s = ReadScenario(ParseScript(text));
        Session session(s.session);
        session.LoadScene(PlatformNamed(s.session.platform).playScene);
        GameScript* game = session.game();
        if (!game) throw ScriptError("the play scene has no controller");
        game->deltaT = s.deltaT;
        game->cyclesPerDraw = s.cyclesPerDraw;
        game->camOffset = Vector3(s.camOffset, 0);
        if (!s.planets.empty()) ApplyPlanet(*game->sun->GetComponent<Planet>(), s.planets[0]);
        session.world().RunPendingStarts();
        PlaceStartingBodies(*game, s);
        session.world().RunPendingStarts();

        int frames = 0;
        StepRunner runner{session, *game, frames};
        for (const Step& step : s.steps) {
            std::visit(runner, step);
            if (!session.game()) throw ScriptError("the play scene ended during the run");
        }
        out << Report(*game, frames) << '\n';
        return 0;
    } catch (const ScriptError& error) {
        err << "orrery-lab run: " << error.what() << '\n';
        return 2;
    }
}

}  // namespace orrery::lab
