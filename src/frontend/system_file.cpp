#include "frontend/system_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frontend/particle_lists.hpp"
#include "platform/files.hpp"
#include "platform/json_writer.hpp"
#include "platform/world.hpp"
#include "simulation/game_state.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {

namespace {

using Limits = SystemLimits;

const Json& Bodies(const FieldReader& f, const char* key, std::size_t most) {
    const Json& list = f.Objects(key);
    if (list.size() > most) {
        throw FieldError(f.PathOf(key) + ": at most " + std::to_string(most) + " bodies, not " +
                         std::to_string(list.size()));
    }
    return list;
}

template <class State, class Read>
std::vector<State> ReadList(const FieldReader& f, const char* key, std::size_t most, Read read) {
    std::vector<State> states;
    const Json& list = Bodies(f, key, most);
    states.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        states.push_back(read(FieldReader(list[i], f.PathOf(key) + "[" + std::to_string(i) + "]")));
    return states;
}

std::vector<float> BoundedNumbers(const FieldReader& f, const char* key, std::size_t count,
                                  float limit) {
    std::vector<float> numbers = f.Numbers(key, count);
    for (float n : numbers) {
        if (std::fabs(n) > limit) {
            throw FieldError(f.PathOf(key) + ": expected numbers from " + FormatFloat(-limit) +
                             " to " + FormatFloat(limit));
        }
    }
    return numbers;
}

void WriteParticle(JsonWriter& json, const ParticleState& p) {
    json.BeginObject().Field("x", p.x).Field("y", p.y).Field("z", p.z);
    json.Field("vx", p.vx).Field("vy", p.vy).EndObject();
}

void WritePlanet(JsonWriter& json, const PlanetState& p) {
    json.BeginObject().Field("title", std::string_view(p.title)).Field("isStar", p.isStar);
    json.Field("mass", p.mass).Field("scale", p.scale);
    if (p.radius) json.Field("radius", *p.radius);
    json.Field("novad", p.novad);
    if (p.color) {
        json.Key("color").BeginArray();
        json.Value(p.color->x).Value(p.color->y).Value(p.color->z).EndArray();
    }
    if (p.surface) json.Field("surface", std::string_view(*p.surface));
    json.Field("x", p.x).Field("y", p.y).Field("z", p.z).Field("vx", p.vx).Field("vy", p.vy);
    json.EndObject();
}

// A body to a line.
template <class States, class Write>
void WriteList(JsonWriter& json, const char* key, const States& states, Write write) {
    json.Key(key).BeginArray(JsonLayout::Lines(4));
    for (std::size_t i = 0; i < states.size(); ++i)
        write(json, states[i]);
    json.EndArray();
}

template <class Body>
ParticleState CaptureParticle(const Body& b) {
    return {b.x, b.y, b.z, b.vx, b.vy};
}

// Counts the values of a JSON text without keeping them, and stops past the cap.
class ValueCounter : public nlohmann::json_sax<Json> {
  public:
    bool tooMany = false;

    bool null() override { return Count(); }
    bool boolean(bool) override { return Count(); }
    bool number_integer(number_integer_t) override { return Count(); }
    bool number_unsigned(number_unsigned_t) override { return Count(); }
    bool number_float(number_float_t, const string_t&) override { return Count(); }
    bool string(string_t&) override { return Count(); }
    bool binary(binary_t&) override { return Count(); }
    bool start_object(std::size_t) override { return Count(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return Count(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Count() {
        tooMany = ++values_ > Limits::kJsonValues;
        return !tooMany;
    }
    std::size_t values_ = 0;
};

// The text is counted before it is parsed, so that a file of countless small values cannot
// take the memory before the limits on bodies are checked.
Json ParseBounded(const std::string& text, ParticleLists& lists) {
    ValueCounter counter;
    Json::sax_parse(text, &counter);
    if (counter.tooMany) {
        throw FieldError("more than " + std::to_string(Limits::kJsonValues) +
                         " values, more than any system holds");
    }
    return ParseJson(text, lists);
}

}  // namespace

namespace {
// A surface is named by a short word or two; an unknown one is drawn as the plain surface.
std::string SurfaceName(const FieldReader& f) {
    std::string name = f.String("surface", "");
    bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-';
    });
    if (name.empty() || name.size() > Limits::kSurfaceName || !plain) {
        throw FieldError(f.PathOf("surface") + ": expected a surface's name of up to " +
                         std::to_string(Limits::kSurfaceName) + " letters");
    }
    return name;
}

ParticleState ReadMotion(const FieldReader& f) {
    ParticleState p;
    p.x = f.Float("x", 0, Limits::kCoordinate);
    p.y = f.Float("y", 0, Limits::kCoordinate);
    p.z = f.Float("z", 0, Limits::kCoordinate);
    p.vx = f.Float("vx", 0, Limits::kSpeed);
    p.vy = f.Float("vy", 0, Limits::kSpeed);
    return p;
}
}  // namespace

PlanetState ReadPlanetState(const FieldReader& f,
                            std::initializer_list<std::string_view> alsoKnown) {
    f.Only({"title", "isStar", "mass", "scale", "radius", "novad", "color", "surface", "x", "y",
            "z", "vx", "vy"},
           alsoKnown);
    PlanetState p;
    p.title = f.String("title", "");
    p.isStar = f.Bool("isStar", false);
    p.mass = f.Float("mass", 0, 0, Limits::kMass);
    p.scale = f.Float("scale", 0.2f, 0, Limits::kScale);
    if (f.Has("radius")) p.radius = f.Float("radius", 0, 0, Limits::kRadius);
    p.novad = f.Bool("novad", false);
    if (f.Has("color")) {
        std::vector<float> c = BoundedNumbers(f, "color", 3, Limits::kColor);
        p.color = Vector3(c[0], c[1], c[2]);
    }
    if (f.Has("surface")) p.surface = SurfaceName(f);
    ParticleState at = ReadMotion(f);
    p.x = at.x, p.y = at.y, p.z = at.z, p.vx = at.vx, p.vy = at.vy;
    return p;
}

ParticleState ReadParticleState(const FieldReader& f,
                                std::initializer_list<std::string_view> alsoKnown) {
    f.Only({"x", "y", "z", "vx", "vy"}, alsoKnown);
    return ReadMotion(f);
}

void ApplyPlanet(Planet& p, const PlanetState& s) {
    p.title = s.title;
    p.isStar = s.isStar;
    p.mass = s.mass;
    p.scale = s.scale;
    p.x = s.x;
    p.y = s.y;
    p.z = s.z;
    p.vx = s.vx;
    p.vy = s.vy;
    if (!s.color && !s.surface) return;
    // A surface without a colour keeps the template's colour.
    auto* mesh = p.GetComponent<MeshRenderer>();
    Material material = mesh ? mesh->material : Material{};
    if (s.color) {
        material.color = {s.color->x, s.color->y, s.color->z, 1};
        p.trailColor = *s.color;
    }
    material.texture = s.surface ? *s.surface : (s.isStar ? "star" : "planet");
    material.emission = {0, 0, 0, 1};
    material.look = s.isStar ? Look::Star : Look::Surface;
    p.planetMaterial = material;
}

SystemState ReadSystemFields(const FieldReader& f, ParticleLists* lists) {
    SystemState s;
    s.deltaT = f.Float("deltaT", -0.02f, Limits::kDeltaT);
    s.cyclesPerDraw = static_cast<int>(f.Integer("cyclesPerDraw", 1, 0, Limits::kCyclesPerDraw));
    if (f.Has("camOffset")) {
        std::vector<float> offset = BoundedNumbers(f, "camOffset", 2, Limits::kCoordinate);
        s.camOffset = {offset[0], offset[1]};
    }
    auto planet = [](const FieldReader& body) { return ReadPlanetState(body); };
    s.planets = ReadList<PlanetState>(f, "planets", Limits::kPlanets, planet);
    s.asteroids = ReadParticles(f, "asteroids", lists, Limits::kParticles);
    s.comets = ReadParticles(f, "comets", lists, Limits::kComets);
    return s;
}

namespace {

void OnlySystemFields(const FieldReader& f, std::initializer_list<std::string_view> also = {}) {
    f.Only({"platform", "deltaT", "cyclesPerDraw", "camOffset", "planets", "asteroids", "comets"},
           also);
}

SystemState ReadWholeSystem(const FieldReader& f, ParticleLists& lists) {
    SystemState s = ReadSystemFields(f, &lists);
    if (f.Has("platform")) {
        s.platform = f.String("platform", "");
        if (!IsKnownPlatform(*s.platform)) {
            throw FieldError("platform: expected \"pc\", \"webgl\" or \"mobile\", not " +
                             Quote(*s.platform));
        }
    }
    return s;
}

std::string ReadSystemText(const std::string& path) {
    std::string error;
    std::optional<std::string> text = Files::ReadText(path, Limits::kFileBytes, error);
    if (!text) throw FieldError(error);
    return std::move(*text);
}

}  // namespace

SystemState ReadSystem(const std::string& text) {
    ParticleLists lists = ParticleLists::OfSystem("");
    Json json = ParseBounded(text, lists);
    FieldReader f(json, "");
    OnlySystemFields(f);
    return ReadWholeSystem(f, lists);
}

SystemState ReadSystemFile(const std::string& path) {
    std::string text = ReadSystemText(path);
    try {
        return ReadSystem(text);
    } catch (const FieldError& e) {
        throw FieldError(path + ": " + e.what());
    }
}

ScenarioStart ReadScenarioFile(const std::string& path) {
    std::string text = ReadSystemText(path);
    try {
        ParticleLists lists = ParticleLists::OfSystem("");
        Json json = ParseBounded(text, lists);
        FieldReader f(json, "");
        OnlySystemFields(f, {"seed", "frameTime", "steps"});
        ScenarioStart start;
        start.system = ReadWholeSystem(f, lists);
        if (f.Has("seed"))
            start.seed = static_cast<std::uint32_t>(f.Integer("seed", 0, 0, 4294967295LL));
        if (f.Has("frameTime")) f.Float("frameTime", 0, 0, 1e6f);
        return start;
    } catch (const FieldError& e) {
        throw FieldError(path + ": " + e.what());
    }
}

SystemState CaptureSystem(const GameState& game) {
    SystemState s;
    s.platform = Globals::version;
    s.deltaT = game.deltaT;
    s.cyclesPerDraw = game.cyclesPerDraw;
    s.camOffset = {game.camOffset.x, game.camOffset.y};
    for (const Planet* p : game.planets) {
        PlanetState state{p->title,     p->isStar, p->mass, p->scale, p->radius, p->novad,
                          std::nullopt, p->x,      p->y,    p->z,     p->vx,     p->vy};
        if (p->meshRenderer) {
            const Material& m = p->meshRenderer->material;
            state.color = Vector3(m.color.r, m.color.g, m.color.b);
            // Only a surface of its own: the plain one of a planet or a star goes unsaid.
            if (!m.texture.empty() && m.texture != "planet" && m.texture != "star")
                state.surface = m.texture;
        }
        s.planets.push_back(state);
    }
    for (const Asteroid& a : game.asteroids)
        s.asteroids.push_back(CaptureParticle(a));
    for (const Comet* c : game.comets)
        s.comets.push_back(CaptureParticle(*c));
    return s;
}

std::string WriteSystem(const SystemState& s) {
    JsonWriter json(JsonFloats::Exact);
    json.BeginObject(JsonLayout::Lines(2));
    if (s.platform) json.Field("platform", std::string_view(*s.platform));
    json.Field("deltaT", s.deltaT).Field("cyclesPerDraw", s.cyclesPerDraw);
    json.Key("camOffset").BeginArray().Value(s.camOffset.x).Value(s.camOffset.y).EndArray();
    WriteList(json, "planets", s.planets, WritePlanet);
    WriteList(json, "asteroids", s.asteroids, WriteParticle);
    WriteList(json, "comets", s.comets, WriteParticle);
    json.EndObject();
    std::string text = json.Take();
    text += '\n';
    // What a reader would refuse is not written: a saved system always loads.
    if (text.size() > Limits::kFileBytes) {
        throw FieldError("the system takes " + std::to_string(text.size() >> 20) +
                         " MiB, more than the " + std::to_string(Limits::kFileBytes >> 20) +
                         " MiB a saved system may take");
    }
    ReadSystem(text);
    return text;
}

}  // namespace orrery
