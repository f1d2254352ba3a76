#include "app/lab/run_command.hpp"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <variant>

#include "app/lab/json_reader.hpp"
#include "app/lab/lab_limits.hpp"
#include "app/lab/session.hpp"
#include "frontend/system_file.hpp"
#include "platform/world.hpp"
#include "play/saved_system.hpp"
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
    ParticleBlocks bodies;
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

// The bodies of the scenario's lists and of its addAsteroids steps, read as the text is parsed;
// more than the lab's bodies in all are refused there and then.
ParticleLists ScenarioLists() {
    auto isList = [](const std::string& path) {
        if (path == "asteroids" || path == "comets") return true;
        std::string_view p = path;
        if (!p.starts_with("steps[") || !p.ends_with("].bodies")) return false;
        p = p.substr(6, p.size() - 6 - 8);
        return !p.empty() &&
               std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return ParticleLists(isList, 3, static_cast<std::size_t>(LabLimits::kBodies),
                         "more than the lab's " + std::to_string(LabLimits::kBodies) + " bodies");
}

template <class List>
void Release(List& list) {
    list = List();
}

Vector2 ReadDropPoint(const FieldReader& f) {
    f.Only({"do", "x", "y"});
    return {f.Float("x", 0, SystemLimits::kCoordinate), f.Float("y", 0, SystemLimits::kCoordinate)};
}

Step ReadStep(const FieldReader& f, ParticleLists& lists) {
    if (!f.Has("do")) throw ScriptError(f.PathOf("do") + ": missing");
    std::string kind = f.String("do", "");
    if (kind == "run") {
        f.Only({"do", "frames"});
        if (!f.Has("frames")) throw ScriptError(f.PathOf("frames") + ": missing");
        return RunFrames{static_cast<int>(f.Integer("frames", 0, 0, LabLimits::kFrames))};
    }
    if (kind == "addPlanet") return AddPlanetStep{ReadPlanetState(f, {"do"})};
    if (kind == "addBelt") {
        Vector2 at = ReadDropPoint(f);
        return AddBeltStep{at.x, at.y};
    }
    if (kind == "addCluster") {
        Vector2 at = ReadDropPoint(f);
        return AddClusterStep{at.x, at.y};
    }
    if (kind == "addAsteroids") {
        f.Only({"do", "bodies"});
        AddAsteroidsStep step{ReadParticles(f, "bodies", &lists)};
        // The step seeds its bodies on circular orbits, so a speed given would be lost.
        for (std::size_t i = 0; i < step.bodies.size(); ++i) {
            if (step.bodies[i].vx != 0 || step.bodies[i].vy != 0) {
                throw ScriptError(f.PathOf("bodies") + "[" + std::to_string(i) +
                                  "]: addAsteroids seeds circular orbits; give no vx or vy");
            }
        }
        return step;
    }
    if (kind == "addComet") return AddCometStep{ReadParticleState(f, {"do"})};
    if (kind == "deltaPlus" || kind == "deltaMinus") {
        f.Only({"do"});
        return DeltaStep{kind == "deltaPlus"};
    }
    throw ScriptError(f.PathOf("do") + ": unknown step " + Quote(kind));
}

// Bodies a step adds, as the scene would make them with the view where the scenario puts it.
double BodiesAdded(const Step& step, Vector2 camOffset) {
    if (const auto* belt = std::get_if<AddBeltStep>(&step))
        return BeltBodies({belt->x, belt->y}, camOffset, GameScript::CAMDIFF);
    if (std::holds_alternative<AddClusterStep>(step)) return GameScript::kClusterSize;
    if (const auto* roids = std::get_if<AddAsteroidsStep>(&step))
        return static_cast<double>(roids->bodies.size());
    if (std::holds_alternative<AddPlanetStep>(step) || std::holds_alternative<AddCometStep>(step))
        return 1;
    return 0;
}

// Refuses, before anything runs, a scenario past the lab's limits. Bodies are counted as if
// none merged or escaped, the most the run could hold.
void CheckLimits(const Scenario& s) {
    const SystemState& system = s.system;
    // A body without mass turns every position into NaN: the centre of mass the others orbit,
    // and any merge with it, divide by the masses.
    for (std::size_t i = 0; i < system.planets.size(); ++i) {
        if (!(system.planets[i].mass > 0)) {
            throw ScriptError("planets[" + std::to_string(i) + "].mass: expected a number above 0");
        }
    }
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const auto* planet = std::get_if<AddPlanetStep>(&s.steps[i]);
        if (planet && !(planet->body.mass > 0)) {
            throw ScriptError("steps[" + std::to_string(i) + "].mass: expected a number above 0");
        }
    }
    // The scene's own sun stands in for a missing reference body.
    double planets = static_cast<double>(std::max<std::size_t>(system.planets.size(), 1));
    double bodies = planets + static_cast<double>(system.asteroids.size() + system.comets.size());
    auto checkBodies = [&bodies](const std::string& where) {
        if (bodies > static_cast<double>(LabLimits::kBodies)) {
            throw ScriptError(where + ": the run would hold " + FormatCount(bodies) +
                              " bodies, more than the lab's " + std::to_string(LabLimits::kBodies));
        }
    };
    checkBodies(system.comets.empty() ? "asteroids" : "comets");
    long long frames = 0;
    double pulls = 0;
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        std::string where = "steps[" + std::to_string(i) + "]";
        bodies += BodiesAdded(s.steps[i], system.camOffset);
        if (std::holds_alternative<AddPlanetStep>(s.steps[i])) planets += 1;
        checkBodies(where);
        const auto* run = std::get_if<RunFrames>(&s.steps[i]);
        if (!run) continue;
        frames += run->frames;
        if (frames > LabLimits::kFrames) {
            throw ScriptError(where + ".frames: the run would last more than the lab's " +
                              std::to_string(LabLimits::kFrames) + " frames");
        }
        pulls += planets * bodies * run->frames * system.cyclesPerDraw;
    }
    if (static_cast<double>(frames) * system.cyclesPerDraw >
        static_cast<double>(LabLimits::kCycles)) {
        throw ScriptError("cyclesPerDraw: the run would take more than the lab's " +
                          std::to_string(LabLimits::kCycles) + " integration cycles");
    }
    if (pulls > static_cast<double>(LabLimits::kPulls)) {
        throw ScriptError("steps: the run would take more than the lab's " +
                          FormatCount(static_cast<double>(LabLimits::kPulls)) +
                          " pulls (planets times bodies times integration cycles)");
    }
}

Scenario ReadScenario(ScriptSource source) {
    ParticleLists lists = ScenarioLists();
    Json json = ParseScript(std::move(source), lists);
    FieldReader f(json, "");
    f.Only({"platform", "seed", "frameTime", "deltaT", "cyclesPerDraw", "camOffset", "planets",
            "asteroids", "comets", "steps"});
    Scenario s;
    s.session.platform = ReadPlatform(f, Globals::version);
    s.session.seed = ReadSeed(f);
    s.session.frameTime = ReadFrameTime(f);
    s.system = ReadSystemFields(f, &lists);
    const Json& steps = f.Objects("steps");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.steps.push_back(
            ReadStep(FieldReader(steps[i], "steps[" + std::to_string(i) + "]"), lists));
    }
    CheckLimits(s);
    return s;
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
    void operator()(const AddBeltStep& step) {
        // The view may have moved with the reference body since the scenario was checked.
        double bodies = BeltBodies({step.x, step.y}, Vector2(game.camOffset), GameScript::CAMDIFF);
        double held =
            static_cast<double>(game.planets.size() + game.asteroids.size() + game.comets.size());
        if (held + bodies > static_cast<double>(LabLimits::kBodies)) {
            throw ScriptError("addBelt: the belt would make " + FormatCount(bodies) +
                              " bodies, more than the lab's " + std::to_string(LabLimits::kBodies) +
                              " in all");
        }
        game.AddBelt(step.x, step.y);
    }
    void operator()(const AddClusterStep& step) { game.AddCluster(step.x, step.y); }
    void operator()(AddAsteroidsStep& step) {
        int first = static_cast<int>(game.asteroids.size());
        game.asteroids.reserve(game.asteroids.size() + step.bodies.size());
        step.bodies.Drain(
            [this](const ParticleState& b) { game.numRoids += AppendAsteroid(game, b) ? 1 : 0; });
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

void WriteReport(std::ostream& out, const GameScript& game, int frames) {
    JsonWriter json(out);
    json.BeginObject().Field("frames", frames).Field("deltaT", game.deltaT);
    WritePlanets(json, game);
    WriteParticles(json, "asteroids", game.asteroids);
    WriteParticles(json, "comets", game.comets);
    json.Key("labels").BeginObject();
    json.Field("objCount", std::string_view(game.objCount ? game.objCount->text : ""));
    json.Field("deltaText", std::string_view(game.deltaText ? game.deltaText->text : ""));
    json.EndObject().EndObject();
    json.Finish();
    out << '\n';
}

}  // namespace

int RunScenario(std::string text, std::ostream& out, std::ostream& err) {
    return RunScenario(ScriptSource(std::move(text)), out, err);
}

int RunScenario(ScriptSource source, std::ostream& out, std::ostream& err) {
    try {
        Scenario s = ReadScenario(std::move(source));
        Session session(s.session);
        session.LoadScene(PlatformNamed(s.session.platform).playScene);
        GameScript* game = session.game();
        if (!game) throw ScriptError("the play scene has no controller");
        StartSystem(session.world(), *game, s.system);
        Release(s.system.comets);

        int frames = 0;
        StepRunner runner{session, *game, frames};
        for (Step& step : s.steps) {
            std::visit(runner, step);
            if (auto* roids = std::get_if<AddAsteroidsStep>(&step)) Release(roids->bodies);
            if (!session.game()) throw ScriptError("the play scene ended during the run");
        }
        WriteReport(out, *game, frames);
        return 0;
    } catch (const ScriptError& error) {
        err << "orrery-lab run: " << OneLine(error.what()) << '\n';
        return 2;
    }
}

}  // namespace orrery::lab
