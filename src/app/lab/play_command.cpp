#include "app/lab/play_command.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

#include "app/lab/stats_command.hpp"
#include "bodies/drag_object.hpp"
#include "frontend/db.hpp"
#include "frontend/settings_file.hpp"
#include "frontend/statistics_reader.hpp"
#include "platform/application.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "scenes/scenes.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::lab {

namespace {

constexpr long long kMaxFrames = 2147483647;
constexpr int kMaxScreenSide = 16384;
constexpr const char* kEventKinds[] = {"touch", "mouse", "wheel", "key", "resize", "call"};

// ---- Reading -------------------------------------------------------------------------------

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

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

TouchEvent ReadTouch(const FieldReader& f) {
    TouchEvent touch;
    if (!f.Has("id")) throw ScriptError(f.PathOf("id") + ": missing");
    touch.id = static_cast<int>(f.Integer("id", 0, 0, Input::kMaxFingers - 1));
    std::string phase = f.String("phase", "");
    std::optional<TouchPhase> named = PhaseNamed(phase);
    if (!named) {
        throw ScriptError(f.PathOf("phase") +
                          ": expected began, moved, stationary, ended or cancelled");
    }
    touch.phase = *named;
    touch.at = ReadPoint(f);
    if (touch.phase == TouchPhase::Began && !touch.at) {
        throw ScriptError(f.PathOf("x") + ": a touch that begins needs x and y");
    }
    return touch;
}

MouseEvent ReadMouse(const FieldReader& f) {
    MouseEvent mouse;
    mouse.at = ReadPoint(f);
    if (f.Has("down")) mouse.down = static_cast<int>(f.Integer("down", 0, 0, 2));
    if (f.Has("up")) mouse.up = static_cast<int>(f.Integer("up", 0, 0, 2));
    return mouse;
}

KeyEvent ReadKey(const FieldReader& f) {
    KeyEvent key;
    std::string name = f.String("name", "");
    key.key = KeyFromName(name);
    if (key.key == Key::None) {
        throw ScriptError(f.PathOf("name") + ": no key named \"" + name + "\"");
    }
    key.down = f.Bool("down", true);
    return key;
}

EventKind ReadKind(const FieldReader& f, const Json& event, const std::string& path) {
    std::vector<const char*> given;
    for (const char* kind : kEventKinds) {
        if (f.Has(kind)) given.push_back(kind);
    }
    if (given.size() != 1) {
        throw ScriptError(path +
                          ": expected exactly one of touch, mouse, wheel, key, resize, call");
    }
    std::string kind = given.front();
    if (kind == "touch") return ReadTouch(FieldReader(event["touch"], f.PathOf("touch")));
    if (kind == "mouse") return ReadMouse(FieldReader(event["mouse"], f.PathOf("mouse")));
    if (kind == "key") return ReadKey(FieldReader(event["key"], f.PathOf("key")));
    if (kind == "wheel") return WheelEvent{f.Float("wheel", 0)};
    if (kind == "resize") {
        auto [width, height] = ReadScreenSize(f, "resize");
        return ResizeEvent{width, height};
    }
    std::string name = f.String("call", "");
    if (name.empty()) throw ScriptError(f.PathOf("call") + ": expected the name of an operation");
    return CallEvent{name};
}

PlayEvent ReadEvent(const Json& event, const std::string& path) {
    FieldReader f(event, path);
    if (!f.Has("frame")) throw ScriptError(f.PathOf("frame") + ": missing");
    PlayEvent e;
    e.frame = static_cast<int>(f.Integer("frame", 0, 0, kMaxFrames - 1));
    e.kind = ReadKind(f, event, path);
    e.path = path;
    return e;
}

// A finger comes down, moves or rests, and comes up, with one piece of news per frame; a
// script that says otherwise cannot be fed as a device would.
void CheckFingers(const std::vector<PlayEvent>& events) {
    std::set<int> down;
    std::set<std::pair<int, int>> told;  // (frame, finger)
    std::vector<int> upAfterFrame;
    int frame = -1;
    for (const PlayEvent& e : events) {
        const auto* touch = std::get_if<TouchEvent>(&e.kind);
        if (!touch) continue;
        if (e.frame != frame) {
            for (int id : upAfterFrame)
                down.erase(id);
            upAfterFrame.clear();
            frame = e.frame;
        }
        std::string where = e.path + ".touch";
        if (!told.insert({e.frame, touch->id}).second) {
            throw ScriptError(where + ": finger " + std::to_string(touch->id) +
                              " already has news in frame " + std::to_string(e.frame));
        }
        bool isDown = down.count(touch->id) > 0;
        if (touch->phase == TouchPhase::Began) {
            if (isDown) {
                throw ScriptError(where + ": finger " + std::to_string(touch->id) +
                                  " is already down");
            }
            down.insert(touch->id);
            continue;
        }
        if (!isDown) {
            throw ScriptError(where + ": finger " + std::to_string(touch->id) + " is not down");
        }
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
            upAfterFrame.push_back(touch->id);
        }
    }
}

// ---- Running -------------------------------------------------------------------------------

void FeedTouch(const TouchEvent& touch) {
    Vector2 at = touch.at.value_or(Vector2(0.0f));
    if (!touch.at) {
        if (const Touch* held = Input::FindTouch(touch.id)) at = held->position;
    }
    Input::FeedTouch(touch.id, touch.phase, at);
}

void FeedMouse(const MouseEvent& mouse) {
    if (mouse.at) Input::MoveMouse(*mouse.at);
    if (mouse.down) Input::PressMouse(*mouse.down);
    if (mouse.up) Input::ReleaseMouse(*mouse.up);
}

void FeedKey(const KeyEvent& key) {
    if (key.down) {
        Input::PressKey(key.key);
    } else {
        Input::ReleaseKey(key.key);
    }
}

// The controls a `call` reaches, asked in order; the first that knows the name answers.
using ControlAnswer = bool (*)(World& world, std::string_view name);

// A button of the active scene, shown or not, pressed as the player would press it.
bool PressButtonBoundTo(World& world, std::string_view name) {
    for (Button* button : world.FindAll<Button>()) {
        if (button->action != name || !button->onClick) continue;
        button->onClick();
        return true;
    }
    return false;
}

// Operations of the scene's controllers that no button of the scene carries, such as full
// screen on the web and mobile menus.
bool CallController(World& world, std::string_view name) {
    for (ControlTarget* target : world.FindAll<ControlTarget>()) {
        if (target->CallControl(name)) return true;
    }
    return false;
}

constexpr ControlAnswer kControlAnswers[] = {PressButtonBoundTo, CallController};

// ---- Reporting -----------------------------------------------------------------------------

void WriteVector(JsonWriter& json, std::string_view key, Vector3 v) {
    json.Key(key).BeginArray().Value(v.x).Value(v.y).Value(v.z).EndArray();
}

void WriteVector(JsonWriter& json, std::string_view key, Vector2 v) {
    json.Key(key).BeginArray().Value(v.x).Value(v.y).EndArray();
}

void WriteRotation(JsonWriter& json, Quaternion q) {
    json.Key("rotation").BeginArray().Value(q.x).Value(q.y).Value(q.z).Value(q.w).EndArray();
}

void WriteFocus(JsonWriter& json, const GameScript& game) {
    json.Key("focus");
    for (std::size_t i = 0; i < game.planets.size(); ++i) {
        if (game.focus && &game.planets[i]->gameObject() == game.focus.get()) {
            json.Value(static_cast<int>(i));
            return;
        }
    }
    json.Null();
}

void WriteGame(JsonWriter& json, const GameScript* game) {
    json.Key("game");
    if (!game) {
        json.Null();
        return;
    }
    json.BeginObject().Field("camMode", GameScript::camMode).Field("deltaT", game->deltaT);
    WriteVector(json, "camOffset", game->camOffset);
    WriteVector(json, "camBounds", game->camBounds);
    json.Field("numPlanets", game->numPlanets)
        .Field("numRoids", game->numRoids)
        .Field("numComets", game->numComets)
        .Field("objectsAdded", game->objectsAdded)
        .Field("starsAdded", game->starsAdded)
        .Field("cometsAdded", game->cometsAdded)
        .Field("dragged", game->dragged)
        .Field("swiped", game->swiped)
        .Field("pinchedCam", game->pinchedCam)
        .Field("draggedCam", game->draggedCam)
        .Field("pannedCam", game->pannedCam)
        .Field("placeTutorialDone", GameScript::placeTutorialDone)
        .Field("camTutorialDone", GameScript::camTutorialDone);
    WriteFocus(json, *game);
    json.EndObject();
}

void WriteBodies(JsonWriter& json, const GameScript* game) {
    if (game) {
        WritePlanets(json, *game);
        WriteParticles(json, "asteroids", game->asteroids);
        WriteParticles(json, "comets", game->comets);
        return;
    }
    for (const char* key : {"planets", "asteroids", "comets"})
        json.Key(key).BeginArray().EndArray();
}

void WriteCameraRig(JsonWriter& json, World& world) {
    json.Key("camHolder");
    if (SceneObject* holder = world.Find("Cam Holder")) {
        json.BeginObject();
        WriteVector(json, "position", holder->transform.position());
        WriteRotation(json, holder->transform.rotation());
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("camera");
    if (Camera* camera = world.mainCamera()) {
        json.BeginObject();
        WriteVector(json, "position", camera->transform().position());
        WriteRotation(json, camera->transform().rotation());
        json.Field("fieldOfView", camera->fieldOfView)
            .Field("localZ", camera->transform().localPosition.z)
            .EndObject();
    } else {
        json.Null();
    }
}

// Names may repeat (every spawned planet is a "Planet"); each name is written once.
void WriteLabels(JsonWriter& json, World& world) {
    std::set<std::string> written;
    json.Key("labels").BeginObject();
    for (Text* label : world.FindAll<Text>()) {
        const std::string& name = label->gameObject().name;
        if (written.insert(name).second) json.Field(name, std::string_view(label->text));
    }
    json.EndObject();
}

void WriteVisible(JsonWriter& json, World& world) {
    std::vector<std::string> order;
    std::map<std::string, bool> shown;
    for (SceneObject* object : world.Objects()) {
        if (object->name.empty()) continue;
        auto [entry, isNew] = shown.try_emplace(object->name, false);
        if (isNew) order.push_back(object->name);
        entry->second = entry->second || object->activeInHierarchy();
    }
    json.Key("visible").BeginObject();
    for (const std::string& name : order)
        json.Field(name, shown[name]);
    json.EndObject();
}

void WriteDockItem(JsonWriter& json, const DragObject& item, const Camera* camera) {
    const Transform& t = item.transform();
    json.BeginObject().Field("type", std::string_view(item.type));
    if (const auto* body = item.GetComponent<Planet>())
        json.Field("title", std::string_view(body->title));
    WriteVector(json, "localPosition", t.localPosition);
    WriteVector(json, "localScale", t.localScale);
    json.Key("screen");
    if (camera) {
        Vector3 screen = camera->WorldToScreenPoint(t.position());
        json.BeginArray().Value(screen.x).Value(screen.y).EndArray();
    } else {
        json.Null();
    }
    json.Field("touchId", item.touchId);
    if (const auto* line = item.GetComponent<Line>()) {
        json.Key("line").BeginArray();
        for (Vector3 point : line->points)
            json.BeginArray().Value(point.x).Value(point.y).Value(point.z).EndArray();
        json.EndArray();
    }
    json.EndObject();
}

void WriteDock(JsonWriter& json, World& world, const GameScript* game) {
    json.Key("dock").BeginArray();
    if (game) {
        for (const Ref<DockItem>& item : game->dockObjects) {
            if (const auto* drag = dynamic_cast<const DragObject*>(item.get()))
                WriteDockItem(json, *drag, world.mainCamera());
        }
    }
    json.EndArray();
}

// What the run left in the game's files: null for a file that is not there, an error for one
// that cannot be read.
void WriteFiles(JsonWriter& json) {
    json.Key("files").BeginObject().Key("settings");
    std::string settings = SettingsFilePath();
    if (settings.empty() || !Files::Exists(settings)) {
        json.Null();
    } else if (DecodedSave read = ReadSettingsFile(settings); read.save) {
        json.BeginObject()
            .Field("volumeOn", read.save->volumeOn)
            .Field("placeTutorialDone", read.save->placeTutorialDone)
            .Field("camTutorialDone", read.save->camTutorialDone)
            .EndObject();
    } else {
        json.BeginObject().Field("error", std::string_view(read.error)).EndObject();
    }
    json.Key("database");
    std::string database = DB::FilePath();
    if (database.empty() || !Files::Exists(database)) {
        json.Null();
    } else if (StatisticsRead read = ReadStatistics(database); read.statistics) {
        json.BeginObject();
        WriteStatisticsRows(json, *read.statistics, DB::SESSION, DB::OVGAME);
        json.EndObject();
    } else {
        json.BeginObject().Field("error", std::string_view(read.error)).EndObject();
    }
    json.EndObject();
}

void WriteStrings(JsonWriter& json, const char* key, const std::vector<std::string>& lines) {
    json.Key(key).BeginArray();
    for (const std::string& line : lines)
        json.Value(std::string_view(line));
    json.EndArray();
}

}  // namespace

PlayScript ReadPlayScript(const Json& json) {
    FieldReader f(json, "");
    PlayScript script;
    script.session.platform = f.String("platform", SessionOptions().platform);
    script.scene = f.String("scene", PlatformNamed(script.session.platform).playScene);
    if (f.Has("screen")) {
        auto [width, height] = ReadScreenSize(f, "screen");
        script.session.screenWidth = width;
        script.session.screenHeight = height;
    }
    script.session.frameTime = f.Float("frameTime", 1.0f / 60.0f);
    if (!(script.session.frameTime > 0)) throw ScriptError("frameTime: expected a number above 0");
    if (f.Has("seed")) {
        script.session.seed =
            static_cast<std::uint32_t>(f.Integer("seed", 0, -2147483648LL, 4294967295LL));
    }
    script.utcStart = f.Integer("utcStart", script.utcStart, 0, 253402300799LL);
    const Json& events = f.Objects("events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        script.events.push_back(ReadEvent(events[i], "events[" + std::to_string(i) + "]"));
    }
    // Events of one frame keep the order the script gives them.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const PlayEvent& a, const PlayEvent& b) { return a.frame < b.frame; });
    int lastFrame = script.events.empty() ? -1 : script.events.back().frame;
    script.frames = static_cast<int>(f.Integer("frames", lastFrame + 1, 0, kMaxFrames));
    for (const PlayEvent& e : script.events) {
        if (e.frame >= script.frames) {
            throw ScriptError(e.path + ".frame: expected a frame below frames (" +
                              std::to_string(script.frames) + ")");
        }
    }
    CheckFingers(script.events);
    return script;
}

bool CallControlNamed(World& world, std::string_view name) {
    for (ControlAnswer answer : kControlAnswers) {
        if (answer(world, name)) return true;
    }
    return false;
}

PlayRun::PlayRun(const PlayScript& script) : script_(script), session_(script.session) {
    // The wall clock runs with the frames, so that the times a run records are reproducible.
    Clock::utcSource = [start = static_cast<double>(script.utcStart)] {
        return start + static_cast<double>(Time::time);
    };
    Application::quitRequested = false;
    if (!session_.world().HasScene(script.scene)) {
        throw ScriptError("scene: no scene named \"" + script.scene + "\"");
    }
    session_.LoadScene(script.scene);
    session_.world().RunPendingStarts();
}

PlayRun::~PlayRun() {
    Clock::utcSource = nullptr;
}

void PlayRun::Run() {
    // The script counts frames from the start of the run, whatever ran before it.
    session_.backend().feedInput = [this](int) { Feed(framesRun_); };
    for (int i = 0; i < script_.frames; ++i) {
        session_.world().Frame();
        ++framesRun_;
        if (failure_) throw ScriptError(*failure_);
        // The game ends with the frame in which it was asked to quit.
        if (Application::quitRequested) break;
    }
    session_.backend().feedInput = nullptr;
}

void PlayRun::Feed(int frame) {
    while (!failure_ && next_ < script_.events.size() && script_.events[next_].frame == frame) {
        Apply(script_.events[next_++]);
    }
}

void PlayRun::Apply(const PlayEvent& event) {
    World& world = session_.world();
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TouchEvent>) {
                FeedTouch(e);
            } else if constexpr (std::is_same_v<T, MouseEvent>) {
                FeedMouse(e);
            } else if constexpr (std::is_same_v<T, WheelEvent>) {
                Input::Scroll(e.notches);
            } else if constexpr (std::is_same_v<T, KeyEvent>) {
                FeedKey(e);
            } else if constexpr (std::is_same_v<T, ResizeEvent>) {
                Screen::width = e.width;
                Screen::height = e.height;
            } else if (!CallControlNamed(world, e.name)) {
                failure_ = event.path + ".call: no control of scene \"" + world.activeScene() +
                           "\" is bound to \"" + e.name + "\"";
            }
        },
        event.kind);
}

std::string PlayRun::Report() {
    World& world = session_.world();
    GameScript* game = session_.game();
    JsonWriter json;
    json.BeginObject()
        .Field("scene", std::string_view(world.activeScene()))
        .Field("frames", framesRun_);
    WriteGame(json, game);
    WriteBodies(json, game);
    WriteCameraRig(json, world);
    WriteLabels(json, world);
    WriteVisible(json, world);
    WriteDock(json, world, game);
    WriteStrings(json, "log", Log::Lines());
    WriteStrings(json, "sounds", session_.backend().soundsPlayed());
    json.Field("quit", Application::quitRequested);
    WriteFiles(json);
    json.EndObject();
    return json.str();
}

int PlayScenario(const std::string& text, std::ostream& out, std::ostream& err) {
    try {
        PlayScript script = ReadPlayScript(ParseScript(text));
        PlayRun run(script);
        run.Run();
        out << run.Report() << '\n';
        return 0;
    } catch (const ScriptError& error) {
        err << "orrery-lab play: " << error.what() << '\n';
        return 2;
    }
}

int PlayCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string text;
    try {
        text = ReadScriptSource(path);
    } catch (const ScriptError& error) {
        err << "orrery-lab play: " << error.what() << '\n';
        return 2;
    }
    return PlayScenario(text, out, err);
}

}  // namespace orrery::lab
