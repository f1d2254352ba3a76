#include "app/lab/run_command.hpp"

#include <ostream>
#include <variant>

#include "app/lab/json_reader.hpp"
#include "app/lab/session.hpp"
#include "frontend/system_file.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

struct RunFrames {
    int frames;
};
struct AddPlanetStep {
    PlanetState body;
};
struct AddBeltStep {
    float x, y;
};
struct AddClusterStep {
    float x, y;
};
struct AddAsteroidsStep {
    std::vector<ParticleState> bodies;
};
struct AddCometStep {
    ParticleState body;
};
struct DeltaStep {
    bool plus;
};
using Step = std::variant<RunFrames, AddPlanetStep, AddBeltStep, AddClusterStep, AddAsteroidsStep,
                          AddCometStep, DeltaStep>;

struct Scenario {
    SessionOptions session;
    SystemState system;
    std::vector<Step> steps;
};

std::vector<ParticleState> ReadParticles(const FieldReader& f, const char* key) {
    std::vector<ParticleState> bodies;
    const Json& list = f.Objects(key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        bodies.push_back(
            ReadParticleState(FieldReader(list[i], f.PathOf(key) + "[" + std::to_string(i) + "]")));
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
    if (kind == "addPlanet") return AddPlanetStep{ReadPlanetState(f)};
    if (kind == "addBelt") return AddBeltStep{f.Float("x", 0), f.Float("y", 0)};
    if (kind == "addCluster") return AddClusterStep{f.Float("x", 0), f.Float("y", 0)};
    if (kind == "addAsteroids") return AddAsteroidsStep{ReadParticles(f, "bodies")};
    if (kind == "addComet") return AddCometStep{ReadParticleState(f)};
    if (kind == "deltaPlus") return DeltaStep{true};
    if (kind == "deltaMinus") return DeltaStep{false};
    throw ScriptError(f.PathOf("do") + ": unknown step \"" + kind + "\"");
}

Scenario ReadScenario(const Json& json) {
    FieldReader f(json, "");
    Scenario s;
    s.session.platform = f.String("platform", Globals::version);
    s.session.seed = ReadSeed(f);
    s.session.frameTime = ReadFrameTime(f);
    s.system = ReadSystemFields(f);
    const Json& steps = f.Objects("steps");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.steps.push_back(ReadStep(FieldReader(steps[i], "steps[" + std::to_string(i) + "]")));
    }
    return s;
}

template <class Particle>
Particle* Spawn(GameScript& game, const Ref<SceneObject>& from, const ParticleState& b) {
    SceneObject* object = game.world().Instantiate(*from, &game.system->transform);
    auto* p = object->GetComponent<Particle>();
    p->x = b.x;
    p->y = b.y;
    p->z = b.z;
    p->vx = b.vx;
    p->vy = b.vy;
    return p;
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
        record.title = step.body.title;
        record.isStar = step.body.isStar;
        record.mass = step.body.mass;
        record.scale = step.body.scale;
        record.radius = 3 * record.scale;
        game.AddPlanet(Vector3(step.body.x, step.body.y, 0), record);
    }
    void operator()(const AddBeltStep& step) { game.AddBelt(step.x, step.y); }
    void operator()(const AddClusterStep& step) { game.AddCluster(step.x, step.y); }
    void operator()(const AddAsteroidsStep& step) {
        int first = static_cast<int>(game.asteroids.size());
        for (const ParticleState& b : step.bodies) {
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
        StartSystem(session.world(), *game, s.system);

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
