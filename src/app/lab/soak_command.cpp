#include "app/lab/soak_command.hpp"

#include <cmath>
#include <sstream>

#include "app/lab/json_reader.hpp"
#include "app/lab/session.hpp"
#include "platform/files.hpp"
#include "platform/json_writer.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

constexpr const char* kUsage =
    "usage: orrery-lab soak [--frames N] [--seed N] [--platform pc|webgl|mobile] [--out DIR]";
constexpr long long kMostFrames = 1000000000LL;

bool Finite(float a, float b, float c, float d, float e) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(e);
}

// The lists hold planets and comets by pointer and asteroids as records.
template <class Body>
const Body& Values(const Body* body) {
    return *body;
}
const Asteroid& Values(const Asteroid& body) {
    return body;
}

template <class Bodies>
std::optional<std::string> FirstNaN(const Bodies& bodies, const char* kind) {
    std::size_t i = 0;
    for (const auto& body : bodies) {
        const auto& b = Values(body);
        if (!Finite(b.x, b.y, b.z, b.vx, b.vy)) {
            return std::string(kind) + " " + std::to_string(i) + " is not finite";
        }
        ++i;
    }
    return std::nullopt;
}

std::optional<std::string> CountFault(const char* counter, int count, const char* list,
                                      std::size_t length) {
    if (count == static_cast<int>(length)) return std::nullopt;
    return std::string(counter) + " is " + std::to_string(count) + " but " + list + " holds " +
           std::to_string(length);
}

}  // namespace

std::optional<std::string> CheckPlayBooks(const GameScript& game) {
    if (auto fault = CountFault("numPlanets", game.numPlanets, "planets", game.planets.size()))
        return fault;
    if (auto fault = CountFault("numRoids", game.numRoids, "asteroids", game.asteroids.size()))
        return fault;
    if (auto fault = CountFault("numComets", game.numComets, "comets", game.comets.size()))
        return fault;
    if (auto fault = FirstNaN(game.planets, "planet")) return fault;
    if (auto fault = FirstNaN(game.asteroids, "asteroid")) return fault;
    return FirstNaN(game.comets, "comet");
}

namespace {

std::optional<long long> WholeNumber(const std::string& text, long long low, long long high) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

int Refuse(std::ostream& err, const std::string& message) {
    err << "orrery-lab soak: " << OneLine(message) << "; " << kUsage << '\n';
    return 2;
}

}  // namespace

std::string SoakReport(const SoakOptions& options, const SoakResult& r) {
    JsonWriter json;
    json.BeginObject()
        .Field("platform", std::string_view(options.platform))
        .Field("seed", static_cast<std::int64_t>(options.seed))
        .Field("frames", static_cast<std::int64_t>(r.frames))
        .Field("playFrames", static_cast<std::int64_t>(r.playFrames))
        .Field("playEntries", r.playEntries)
        .Field("drops", r.drops);
    json.Key("dropsOf").BeginObject();
    for (const auto& [name, count] : r.dropsOf)
        json.Field(name, count);
    json.EndObject()
        .Field("swipes", r.swipes)
        .Field("cameraMoves", r.cameraMoves)
        .Field("controls", r.controls)
        .Field("escapes", r.escapes)
        .Field("idleReturns", r.idleReturns)
        .Field("mostBodies", r.mostBodies)
        .Field("violations", static_cast<std::int64_t>(r.violations));
    json.Key("firstViolation");
    if (r.firstViolation) {
        json.Value(std::string_view(*r.firstViolation));
    } else {
        json.Null();
    }
    json.Key("memory")
        .BeginObject()
        .Field("startKiB", static_cast<std::int64_t>(r.startKiB))
        .Field("peakKiB", static_cast<std::int64_t>(r.peakKiB))
        .Field("endKiB", static_cast<std::int64_t>(r.endKiB))
        .Field("checked", r.memoryChecked)
        .EndObject();
    json.Field("seconds", static_cast<float>(r.seconds)).EndObject();
    return json.str();
}

std::string SoakScriptPath(const SoakOptions& options) {
    return options.scriptFolder + "/soak-" + options.platform + "-" + std::to_string(options.seed) +
           ".play.json";
}

namespace {

// One flag and its value into the options; what is wrong with them otherwise.
std::optional<std::string> ReadFlag(const std::string& flag, const std::string& value,
                                    SoakOptions& options) {
    if (flag == "--frames") {
        std::optional<long long> frames = WholeNumber(value, 1, kMostFrames);
        if (!frames) {
            return "--frames: expected a whole number from 1 to " + std::to_string(kMostFrames) +
                   ", not " + Quote(value);
        }
        options.frames = *frames;
    } else if (flag == "--seed") {
        std::optional<long long> seed = WholeNumber(value, 0, 4294967295LL);
        if (!seed) return "--seed: expected a whole number from 0 to 4294967295";
        options.seed = static_cast<std::uint32_t>(*seed);
    } else if (flag == "--out") {
        if (value.empty()) return "--out: expected a folder";
        options.scriptFolder = value;
    } else {
        if (!IsKnownPlatform(value)) {
            return "--platform: expected pc, webgl or mobile, not " + Quote(value);
        }
        options.platform = value;
    }
    return std::nullopt;
}

// Writes the play script of the run's first violation, and says in one line where it went, or
// why there is none.
void WriteSoakScript(const SoakOptions& options, const SoakResult& result, std::ostream& err) {
    if (result.script.frames == 0) {
        err << "orrery-lab soak: no play script: one holds at most " << options.scriptFrames
            << " frames\n";
        return;
    }
    std::string path = SoakScriptPath(options), error;
    std::ostringstream text;
    WritePlayScript(result.script, text);
    std::string bytes = std::move(text).str();
    if (!Files::WriteAtomically(path, {bytes.begin(), bytes.end()}, error)) {
        err << "orrery-lab soak: the play script could not be written: " << OneLine(error) << '\n';
        return;
    }
    err << "orrery-lab soak: orrery-lab play " << OneLine(path) << " plays the run to that frame\n";
}

}  // namespace

int SoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoakOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag != "--frames" && flag != "--seed" && flag != "--platform" && flag != "--out") {
            return Refuse(err, "unexpected " + Quote(flag));
        }
        if (i + 1 >= args.size()) return Refuse(err, flag + " needs a value");
        if (auto wrong = ReadFlag(flag, args[++i], options)) return Refuse(err, *wrong);
    }
    return ReportSoak(options, out, err);
}

int ReportSoak(const SoakOptions& options, std::ostream& out, std::ostream& err) {
    SoakResult result = RunSoak(options);
    out << SoakReport(options, result) << '\n';
    if (result.violations == 0) return 0;
    err << "orrery-lab soak: " << OneLine(*result.firstViolation) << '\n';
    WriteSoakScript(options, result, err);
    return 1;
}

}  // namespace orrery::lab
