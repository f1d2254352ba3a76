/*
 * Turns a JSON play script into a headless game run and prints the state that run leaves. Text is
 * parsed into JSON, ReadPlayScript checks it field by field into a PlayScript, PlayRun loads the
 * scene and feeds it the scripted events frame by frame, and Report hands the open session to
 * PlayReport. WritePlayScript goes the other way, so the readers and writers here have to agree on
 * field names and on what may be left out. A malformed script surfaces as a ScriptError, which the
 * command functions turn into one line on err and exit code 2. PlayRun works through global clock
 * sources and a global quit flag.
 */
#include "app/lab/play_command.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <map>
#include <ostream>

#include "app/lab/lab_limits.hpp"
#include "app/lab/play_report.hpp"
#include "frontend/db.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/json_writer.hpp"
#include "platform/time.hpp"
#include "play/saved_system.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

// Small enough that a float holds each whole number up to it exactly, so ReadScreenSize can test
// for whole numbers and cast to int without loss.
constexpr int kMaxScreenSide = 16384;
// In seconds. ReadFrameTimes casts it to int for its message, so a fractional limit would be
// misreported there.
constexpr double kMaxFrameTime = 3600;
// ReadKind looks events up by this list. A new kind also needs its name in the Only list of
// ReadEvent, a branch in ReadKind and one in WriteKind.
constexpr const char* kEventKinds[] = {"touch",  "mouse", "wheel", "key",
                                       "resize", "call",  "load",  "letGo"};

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Case does not matter, and both spellings of cancelled give the same phase. An unknown name gives
// nullopt, leaving the caller to raise the error with its path.
std::optional<TouchPhase> PhaseNamed(const std::string& name) {
    static const std::map<std::string, TouchPhase> phases{
        {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Canceled},    {"canceled", TouchPhase::Canceled},
    };
    auto found = phases.find(Lower(name));
    if (found == phases.end()) return std::nullopt;
    return found->second;
}

// x and y together, or neither.
std::optional<Vector2> ReadPoint(const FieldReader& f) {
    if (!f.Has("x") && !f.Has("y")) return std::nullopt;
    // The error is placed on x whichever of the two is absent.
    if (!f.Has("x") || !f.Has("y")) throw ScriptError(f.PathOf("x") + ": expected both x and y");
    return Vector2(f.Float("x", 0), f.Float("y", 0));
}

std::pair<int, int> ReadScreenSize(const FieldReader& f, const char* key) {
    std::vector<float> size = f.Numbers(key, 2);
    for (float side : size) {
        if (std::floor(side) != side || side < 1 || side > kMaxScreenSide) {
            throw ScriptError(f.PathOf(key) + ": expected two whole numbers from 1 to " +
                              std::to_string(kMaxScreenSide));
        }
    }
    return {static_cast<int>(size[0]), static_cast<int>(size[1])};
}

ScriptedTouch ReadTouch(const FieldReader& f) {
    ScriptedTouch touch;
    f.Only({"id", "phase", "x", "y"});
    if (!f.Has("id")) throw ScriptError(f.PathOf("id") + ": missing");
    // The id is bounded by the number of fingers Input can hold, so the highest one accepted is
    // kMaxFingers - 1.
    touch.id = static_cast<int>(f.Integer("id", 0, 0, Input::kMaxFingers - 1));
    std::string phase = f.String("phase", "");
    std::optional<TouchPhase> named = PhaseNamed(phase);
    if (!named) {
        throw ScriptError(f.PathOf("phase") +
                          ": expected began, moved, stationary, ended or cancelled");
    }
    touch.phase = *named;
    touch.at = ReadPoint(f);
    // Other phases may leave the position out; touch.at then stays empty, and WritePoint later
    // writes neither coordinate.
    if (touch.phase == TouchPhase::Began && !touch.at) {
        throw ScriptError(f.PathOf("x") + ": a touch that begins needs x and y");
    }
    return touch;
}

// Position and buttons are each optional. A button is read only when its field is there, because 0
// is itself a button number and could not stand for "none".
ScriptedMouse ReadMouse(const FieldReader& f) {
    ScriptedMouse mouse;
    f.Only({"x", "y", "down", "up"});
    mouse.at = ReadPoint(f);
    if (f.Has("down")) mouse.down = static_cast<int>(f.Integer("down", 0, 0, 2));
    if (f.Has("up")) mouse.up = static_cast<int>(f.Integer("up", 0, 0, 2));
    return mouse;
}

ScriptedKey ReadKey(const FieldReader& f) {
    ScriptedKey key;
    f.Only({"name", "down"});
    std::string name = f.String("name", "");
    key.key = KeyFromName(name);
    if (key.key == Key::None) {
        throw ScriptError(f.PathOf("name") + ": no key named " + Quote(name));
    }
    // A key event that does not say is a press; a release has to be written as down: false.
    key.down = f.Bool("down", true);
    return key;
}

// Finds which kind of event this is by collecting the kind fields present, and refuses none as
// well as several: an event with both touch and key gives two entries and fails. Doing two things
// in one frame takes two events with the same frame number.
ScriptedKind ReadKind(const FieldReader& f, const Json& event, const std::string& path) {
    std::vector<const char*> given;
    for (const char* kind : kEventKinds) {
        if (f.Has(kind)) given.push_back(kind);
    }
    if (given.size() != 1) {
        std::string kinds;
        // The message is built from kEventKinds, so it follows the list when a kind is added.
        for (const char* kind : kEventKinds)
            kinds += (kinds.empty() ? "" : ", ") + std::string(kind);
        throw ScriptError(path + ": expected exactly one of " + kinds);
    }
    std::string kind = given.front();
    if (kind == "touch") return ReadTouch(FieldReader(event["touch"], f.PathOf("touch")));
    if (kind == "mouse") return ReadMouse(FieldReader(event["mouse"], f.PathOf("mouse")));
    if (kind == "key") return ReadKey(FieldReader(event["key"], f.PathOf("key")));
    if (kind == "wheel") return ScriptedWheel{f.Float("wheel", 0)};
    if (kind == "resize") {
        auto [width, height] = ReadScreenSize(f, "resize");
        return ScriptedResize{width, height};
    }
    if (kind == "letGo") {
        // letGo carries no data, so true is the one value with a meaning; false is refused instead
        // of being taken as an event.
        if (!f.Bool("letGo", false)) throw ScriptError(f.PathOf("letGo") + ": expected true");
        return ScriptedLetGo{};
    }
    if (kind == "load") {
        std::string scene = f.String("load", "");
        if (scene.empty()) throw ScriptError(f.PathOf("load") + ": expected the name of a scene");
        return ScriptedLoad{scene};
    }
    // What is left is call. A kind added to kEventKinds without a branch above would end up here
    // and be read as a call.
    std::string name = f.String("call", "");
    if (name.empty()) throw ScriptError(f.PathOf("call") + ": expected the name of an operation");
    return ScriptedCall{name};
}

ScriptedEvent ReadEvent(const Json& event, const std::string& path) {
    FieldReader f(event, path);
    f.Only({"frame", "touch", "mouse", "wheel", "key", "resize", "call", "load", "letGo"});
    if (!f.Has("frame")) throw ScriptError(f.PathOf("frame") + ": missing");
    ScriptedEvent e;
    // The highest frame is kMaxFrames - 1 because frames count from 0 and ReadPlayScript allows at
    // most kMaxFrames of them.
    e.frame = static_cast<int>(f.Integer("frame", 0, 0, kMaxFrames - 1));
    e.kind = ReadKind(f, event, path);
    // Kept with the event because sorting moves it: the path still holds its index in the script
    // as written, which is what a later error should name.
    e.path = path;
    return e;
}

// The durations of the first frames, one each, as a recording writes them.
std::vector<float> ReadFrameTimes(const FieldReader& f) {
    std::vector<float> times;
    const char* key = "frameTimes";
    if (!f.Has(key)) return times;
    const Json& list = f.At(key);
    std::string expected = "an array of durations above 0 and at most " +
                           std::to_string(static_cast<int>(kMaxFrameTime)) + " seconds";
    if (!list.is_array()) throw ScriptError(f.PathOf(key) + ": expected " + expected);
    if (list.size() > static_cast<std::size_t>(kMaxFrames)) {
        throw ScriptError(f.PathOf(key) + ": at most " + std::to_string(kMaxFrames) +
                          " durations, not " + std::to_string(list.size()));
    }
    times.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& t = list[i];
        // Anything that is not a number becomes 0 and so fails the range test below, which gives
        // both mistakes the same message. The negated test also turns away NaN.
        double seconds = t.is_number() ? t.get<double>() : 0;
        if (!(seconds > 0 && seconds <= kMaxFrameTime)) {
            throw ScriptError(f.PathOf(key) + "[" + std::to_string(i) + "]: expected " + expected);
        }
        times.push_back(static_cast<float>(seconds));
    }
    return times;
}

// Breaks a UTC time into calendar fields, with fractions of a second rounded down. std::tm counts
// years from 1900 and months from 0, hence the additions: 1767225600.9 becomes 1767225600, tm_year
// 126 and tm_mon 0, and the result is 2026-01-01 00:00:00.
LocalTime UtcCalendar(double seconds) {
    auto time = static_cast<std::time_t>(std::floor(seconds));
    std::tm utc{};
    gmtime_r(&time, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

}  // namespace

// The prefix has to match the path ReadPlayScript gives its system reader. The same lists object
// must serve the parse and then ReadPlayScript, since the parse fills it.
ParticleLists PlayScriptLists() {
    return ParticleLists::OfSystem("system");
}

// Reads the fields in an order that matters in places: the platform before the scene, whose
// default depends on it, and the events before the frame count, whose default and check depend on
// them.
PlayScript ReadPlayScript(const Json& json, ParticleLists* lists) {
    FieldReader f(json, "");
    PlayScript script;
    f.Only({"platform", "scene", "screen", "frameTime", "frameTimes", "seed", "utcStart", "frames",
            "events", "recorded", "system", "pixelRatio", "ui"});
    script.session.platform = ReadPlatform(f, SessionOptions().platform);
    script.scene = f.String("scene", PlatformNamed(script.session.platform).playScene);
    if (f.Has("screen")) {
        auto [width, height] = ReadScreenSize(f, "screen");
        script.session.screenWidth = width;
        script.session.screenHeight = height;
    }
    script.session.pixelRatio = ReadPixelRatio(f);
    script.showInterface = f.Bool("ui", false);
    script.session.frameTime = ReadFrameTime(f);
    script.session.frameTimes = ReadFrameTimes(f);
    script.session.seed = ReadSeed(f);
    script.utcStart = f.Integer("utcStart", script.utcStart, 0, 253402300799LL);
    if (f.Has("system"))
        script.system = ReadSystemFields(FieldReader(f.At("system"), "system"), lists);
    const Json& events = f.Objects("events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        script.events.push_back(ReadEvent(events[i], "events[" + std::to_string(i) + "]"));
    }
    // Events of one frame keep the order the script gives them.
    std::stable_sort(
        script.events.begin(), script.events.end(),
        [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    // The events are sorted by now, so the last one has the highest frame. With the last event at
    // frame 12, frames defaults to 13, just enough to play it; with no events it defaults to -1 +
    // 1 = 0 and nothing is played.
    int lastFrame = script.events.empty() ? -1 : script.events.back().frame;
    script.frames = static_cast<int>(f.Integer("frames", lastFrame + 1, 0, kMaxFrames));
    // Needed because frames may be given explicitly and be too small: an event at frame 10 with
    // frames 10 would silently not happen, as the run ends after frame 9.
    for (const ScriptedEvent& e : script.events) {
        if (e.frame >= script.frames) {
            throw ScriptError(e.path + ".frame: expected a frame below frames (" +
                              std::to_string(script.frames) + ")");
        }
    }
    // A recording holds the news as the device gave it, several pieces for a finger in one
    // frame among them, and the engine takes it in just that order.
    bool recorded = f.Bool("recorded", false);
    // The flag excuses a fault but is not stored in the PlayScript; WritePlayScript works it out
    // again from the events.
    if (std::optional<std::string> fault = CheckFingers(script.events); fault && !recorded) {
        throw ScriptError(*fault);
    }
    return script;
}

namespace {

// Writes both coordinates or neither, the two forms ReadPoint accepts.
void WritePoint(JsonWriter& json, const std::optional<Vector2>& at) {
    if (at) json.Field("x", at->x).Field("y", at->y);
}

// The phase name written has to be one that PhaseNamed knows, or the script could not be read
// back.
void WriteDevice(JsonWriter& json, const ScriptedTouch& touch) {
    json.Key("touch")
        .BeginObject()
        .Field("id", touch.id)
        .Field("phase", TouchPhaseName(touch.phase));
    WritePoint(json, touch.at);
    json.EndObject();
}

void WriteDevice(JsonWriter& json, const ScriptedMouse& mouse) {
    json.Key("mouse").BeginObject();
    WritePoint(json, mouse.at);
    if (mouse.down) json.Field("down", *mouse.down);
    if (mouse.up) json.Field("up", *mouse.up);
    json.EndObject();
}

// Writes the one field that tells the event's kind, in the form ReadKind expects. The compiler
// does not flag a forgotten kind: one without its own branch falls into the last else and is
// written as letGo.
void WriteKind(JsonWriter& json, const ScriptedKind& kind) {
    std::visit(
        [&json](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, ScriptedTouch> || std::is_same_v<T, ScriptedMouse>) {
                WriteDevice(json, e);
            } else if constexpr (std::is_same_v<T, ScriptedWheel>) {
                json.Field("wheel", e.notches);
            } else if constexpr (std::is_same_v<T, ScriptedKey>) {
                json.Key("key").BeginObject().Field("name", KeyName(e.key));
                json.Field("down", e.down).EndObject();
            } else if constexpr (std::is_same_v<T, ScriptedResize>) {
                json.Key("resize").BeginArray().Value(e.width).Value(e.height).EndArray();
            } else if constexpr (std::is_same_v<T, ScriptedCall>) {
                json.Field("call", std::string_view(e.name));
            } else if constexpr (std::is_same_v<T, ScriptedLoad>) {
                json.Field("load", std::string_view(e.scene));
            } else {
                json.Field("letGo", true);
            }
        },
        kind);
}

// The list of frame times and the seed are written only when the session has them, so a script
// without them reads back without them.
void WriteSessionFields(JsonWriter& json, const SessionOptions& session) {
    json.Key("screen").BeginArray().Value(session.screenWidth).Value(session.screenHeight);
    json.EndArray().Field("pixelRatio", session.pixelRatio).Field("frameTime", session.frameTime);
    if (!session.frameTimes.empty()) {
        json.Key("frameTimes").BeginArray(JsonLayout::Lines(4, 8));
        for (float seconds : session.frameTimes)
            json.Value(seconds);
        json.EndArray();
    }
    if (session.seed) json.Field("seed", static_cast<std::int64_t>(*session.seed));
}

}  // namespace

void WritePlayScript(const PlayScript& script, std::ostream& out) {
    JsonWriter json(out, JsonFloats::Exact);
    json.BeginObject(JsonLayout::Lines(2))
        .Field("platform", std::string_view(script.session.platform))
        .Field("scene", std::string_view(script.scene));
    WriteSessionFields(json, script.session);
    json.Field("utcStart", static_cast<std::int64_t>(script.utcStart))
        .Field("ui", script.showInterface);
    // News as a device gave it, several pieces for a finger in a frame among them.
    if (CheckFingers(script.events)) json.Field("recorded", true);
    if (script.system) json.Key("system").Raw(WriteSystem(*script.system));
    // The count is written even when it equals the default, since frames played after the last
    // event would otherwise be lost on reading back.
    json.Field("frames", script.frames).Key("events").BeginArray(JsonLayout::Lines(4));
    for (const ScriptedEvent& event : script.events) {
        json.BeginObject().Field("frame", event.frame);
        WriteKind(json, event.kind);
        json.EndObject();
    }
    json.EndArray().EndObject();
    json.Finish();
    out << '\n';
}

PlayRun::PlayRun(const PlayScript& script, std::shared_ptr<StatisticsRowSink> statisticsSink)
    : script_(script), session_(script.session), input_(script.events) {
    // The wall clock runs with the frames, so that the times a run records are reproducible.
    Clock::utcSource = [start = static_cast<double>(script.utcStart)] {
        // Time::time is read at each call, so the clock moves as the frames do: from a start of
        // 1767225600, at 2.5 seconds of game time it gives 1767225602.5.
        return start + static_cast<double>(Time::time);
    };
    // A script has no time zone: its local time is its UTC time, so names made from the local
    // clock (screenshots) are the same on every machine.
    Clock::localSource = [] { return UtcCalendar(Clock::UtcSeconds()); };
    // The flag is global and may be left set by an earlier run, which would end this one after its
    // first frame.
    Application::quitRequested = false;
    if (!session_.world().HasScene(script.scene)) {
        throw ScriptError("scene: no scene named " + Quote(script.scene));
    }
    // Loading comes after the HasScene check, so a wrong name is reported as a script error. The
    // sink is attached next, before either path below starts the scene.
    session_.LoadScene(script.scene);
    if (statisticsSink) AttachRowSink(session_.world(), std::move(statisticsSink));
    // Without a system the scene's own starts are run here, so that frame 0 finds it started; with
    // one, StartSystem takes over and needs the scene's game controller.
    if (!script.system) {
        session_.world().RunPendingStarts();
        return;
    }
    GameScript* game = session_.game();
    if (!game) throw ScriptError("system: scene \"" + script.scene + "\" is not a play scene");
    StartSystem(session_.world(), *game, *script.system);
}

// The clock sources are global, so two runs alive at once share them, and the first to be
// destroyed clears them for the other.
PlayRun::~PlayRun() {
    Clock::utcSource = nullptr;
    Clock::localSource = nullptr;
}

// Plays the script's number of frames, counted from this call; frames already played through Step
// do not shorten it.
void PlayRun::Run() {
    for (int i = 0; i < script_.frames; ++i) {
        Step();
        // Called before the quit test, so the frame that asks to quit is reported too. Step has
        // already counted the frame, so the first call gets 1.
        if (afterFrame) afterFrame(framesRun_);
        // The game ends with the frame in which it was asked to quit.
        if (Application::quitRequested) break;
    }
}

void PlayRun::Step() {
    // The script counts frames from the start of the run, whatever ran before it.
    session_.backend().feedInput = [this](int) {
        // The driver goes first so that events it adds for this frame are in input_ when Feed
        // looks for them.
        if (makeInput) makeInput(framesRun_);
        input_.Feed(session_.world(), framesRun_);
    };
    session_.world().Frame();
    // The callback holds this run's pointer and is meant for the one frame, so it is taken out
    // again once the frame is done.
    session_.backend().feedInput = nullptr;
    ++framesRun_;
    // A failure noted while feeding is raised here, after the frame has finished and been counted,
    // not from inside the world's frame.
    if (input_.failure()) throw ScriptError(*input_.failure());
}

// Uses the frames really played, which are fewer than the script's when the game quit early.
std::string PlayRun::Report() {
    return PlayReport(session_, framesRun_, script_.showInterface);
}

int PlayScenario(std::string text, std::ostream& out, std::ostream& err) {
    return PlayScenarioSharing(std::move(text), out, err, nullptr);
}

// Runs a script from source to report. Only ScriptError is turned into a message and a 2; other
// exceptions pass through to the caller.
int PlayScenarioSharing(ScriptSource source, std::ostream& out, std::ostream& err,
                        std::shared_ptr<StatisticsRowSink> statisticsSink) {
    try {
        // Declared here because both the parse and the reading of the system work on it. The
        // script likewise gets a name of its own: PlayRun keeps a reference to it, so it must be
        // destroyed after the run.
        ParticleLists lists = PlayScriptLists();
        PlayScript script = ReadPlayScript(ParseScript(std::move(source), lists), &lists);
        PlayRun run(script, std::move(statisticsSink));
        run.Run();
        // Output starts after the whole run has succeeded, so a script that fails on a late frame
        // leaves out untouched.
        out << run.Report() << '\n';
        return 0;
    } catch (const ScriptError& error) {
        err << "orrery-lab play: " << OneLine(error.what()) << '\n';
        return 2;
    }
}

int PlayCommand(const std::string& path, std::ostream& out, std::ostream& err,
                std::shared_ptr<StatisticsRowSink> statisticsSink) {
    // An optional lets the source be made inside the try and used after it. PlayScenarioSharing
    // reports its own errors, so it needs no place in this try.
    std::optional<ScriptSource> source;
    try {
        source.emplace(ReadScriptSource(path));
    } catch (const ScriptError& error) {
        err << "orrery-lab play: " << OneLine(error.what()) << '\n';
        return 2;
    }
    return PlayScenarioSharing(std::move(*source), out, err, std::move(statisticsSink));
}

}  // namespace orrery::lab
