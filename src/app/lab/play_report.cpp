/*
 * Writes the state of a played session as one JSON object. PlayReport takes the world and the play
 * controller from the session and passes them with a shared JsonWriter to helpers that each add
 * their own keys, so the order of its calls is the order of the report. A scene without a
 * controller is still reported: most parts then become null or empty, and their keys stay. Besides
 * the session, it reads global state: the log, the quit flag and the game's files on disk.
 */
#include "app/lab/play_report.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "app/lab/stats_command.hpp"
#include "bodies/drag_object.hpp"
#include "frontend/db.hpp"
#include "frontend/settings_file.hpp"
#include "frontend/statistics_reader.hpp"
#include "platform/application.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/ui.hpp"
#include "scenes/interface_report.hpp"
#include "scenes/scenes.hpp"

namespace orrery::lab {

namespace {

void WriteVector(JsonWriter& json, std::string_view key, Vector3 v) {
    json.Key(key).BeginArray().Value(v.x).Value(v.y).Value(v.z).EndArray();
}

void WriteVector(JsonWriter& json, std::string_view key, Vector2 v) {
    json.Key(key).BeginArray().Value(v.x).Value(v.y).EndArray();
}

// The scalar part goes last, so no rotation reads [0, 0, 0, 1].
void WriteRotation(JsonWriter& json, Quaternion q) {
    json.Key("rotation").BeginArray().Value(q.x).Value(q.y).Value(q.z).Value(q.w).EndArray();
}

// Writes the focus as an index into game.planets, found by comparing object addresses: 2 when the
// third planet's object is in focus. It is null when nothing is in focus, and also when the focus
// is an object that none of the planets owns.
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

// camMode and the two tutorial flags are static members of GameScript, so they show a value shared
// by the whole process; the other fields belong to this controller.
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
    // Without a controller the three lists are written empty, so a reader finds the same keys in
    // either case.
    for (const char* key : {"planets", "asteroids", "comets"})
        json.Key(key).BeginArray().EndArray();
}

// Looks the holder up by its object name, so renaming that object turns the entry into null. The
// camera gives its place in the world and also localZ, its depth relative to its parent.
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
        // insert tells whether the name is new, so the first label found under a name is the one
        // reported and later ones are dropped. This also keeps a key from appearing twice in the
        // object.
        if (written.insert(name).second) json.Field(name, std::string_view(label->text));
    }
    json.EndObject();
}

// In the order the objects were made. The asteroids' swarm stands where the first asteroid was
// made, as that asteroid's own object would.
std::vector<SceneObject*> InOrderOfCreation(World& world, const GameScript* game) {
    std::vector<SceneObject*> objects = world.Objects();
    const SceneObject* swarm = game ? game->AsteroidSwarm() : nullptr;
    std::optional<std::uint64_t> first = game ? game->asteroids.FirstSerial() : std::nullopt;
    // Without a swarm, or without a first asteroid to take a number from, the world's own order
    // stands.
    if (!swarm || !first) return objects;
    auto serial = [&](const SceneObject* object) {
        // The swarm is sorted under the first asteroid's number in place of its own. If the swarm
        // has serial 4 and the first asteroid 9, the swarm comes after the object with serial 8.
        return object == swarm ? *first : object->serial();
    };
    std::stable_sort(
        objects.begin(), objects.end(),
        [&](const SceneObject* a, const SceneObject* b) { return serial(a) < serial(b); });
    return objects;
}

// Merges objects that share a name into one entry, true as soon as one of them is active in the
// hierarchy. Objects without a name are left out.
void WriteVisible(JsonWriter& json, World& world, const GameScript* game) {
    // The map alone would give the names alphabetically; this list keeps the order in which each
    // was first met.
    std::vector<std::string> order;
    std::map<std::string, bool> shown;
    for (SceneObject* object : InOrderOfCreation(world, game)) {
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
    // Only items that carry a Planet component have a title to write, so the field may be absent.
    if (const auto* body = item.GetComponent<Planet>())
        json.Field("title", std::string_view(body->title));
    WriteVector(json, "localPosition", t.localPosition);
    WriteVector(json, "localScale", t.localScale);
    json.Key("screen");
    if (camera) {
        // The x and y on screen are written and the depth is dropped. Without a main camera there
        // is nothing to project with, and screen is null.
        Vector3 screen = camera->WorldToScreenPoint(t.position());
        json.BeginArray().Value(screen.x).Value(screen.y).EndArray();
    } else {
        json.Null();
    }
    json.Field("touchId", item.touchId);
    // The belt's outline is part of the state; a body's orbit ahead is a view of it, left out.
    const auto* line = item.GetComponent<Line>();
    if (line && item.type == "belt") {
        json.Key("line").BeginArray();
        for (Vector3 point : line->points)
            json.BeginArray().Value(point.x).Value(point.y).Value(point.z).EndArray();
        json.EndArray();
    }
    json.EndObject();
}

// The key is written even without a controller, as an empty array. An empty reference or an item
// that is not a DragObject makes the cast give null and is skipped, so positions in this array can
// differ from those in dockObjects.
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
        // The read result declared in the condition above is still in scope here, which is how its
        // error can be reported.
        json.BeginObject().Field("error", std::string_view(read.error)).EndObject();
    }
    json.Key("database");
    std::string database = DB::FilePath();
    // Checking for the file first keeps a missing database, which is a normal outcome, apart from
    // one that cannot be read.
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

void WriteRect(JsonWriter& json, std::string_view key, const ScreenRect& r) {
    json.Key(key).BeginArray().Value(r.x).Value(r.y).Value(r.width).Value(r.height).EndArray();
}

// Rectangles are [x, y, width, height] in pixels from the bottom left.
void WriteInterface(JsonWriter& json, World& world) {
    // The layout has to come first, because the rectangles collected below are taken from it.
    LayOutInterface(world);
    json.Key("ui").BeginArray();
    for (const ShownElement& e : ShownInterface(world)) {
        json.BeginObject()
            .Field("name", std::string_view(e.name))
            .Field("kind", std::string_view(e.kind));
        WriteRect(json, "rect", e.rect);
        // The text's rectangle and the on value are written only where an element has them, so a
        // reader must allow for either being absent.
        if (e.lines) WriteRect(json, "lines", *e.lines);
        if (!e.on.empty()) json.Field("on", std::string_view(e.on));
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

// The session must still be open. Each helper writes its keys into the object opened here, so
// adding one means calling it between BeginObject and EndObject. The text comes back without a
// line end.
std::string PlayReport(Session& session, int framesRun, bool interface) {
    World& world = session.world();
    // Null in a scene that has no play controller; the helpers that take it handle that
    // themselves.
    GameScript* game = session.game();
    JsonWriter json;
    json.BeginObject()
        .Field("scene", std::string_view(world.activeScene()))
        .Field("frames", framesRun);
    WriteGame(json, game);
    WriteBodies(json, game);
    WriteCameraRig(json, world);
    WriteLabels(json, world);
    WriteVisible(json, world, game);
    WriteDock(json, world, game);
    if (interface) WriteInterface(json, world);
    WriteStrings(json, "log", Log::Lines());
    WriteStrings(json, "sounds", session.backend().soundsPlayed());
    json.Field("quit", Application::quitRequested);
    // Reads the files as they are on disk at this moment, with the session still open, so it shows
    // what has been written by then.
    WriteFiles(json);
    json.EndObject();
    return json.str();
}

}  // namespace orrery::lab
