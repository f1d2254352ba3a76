#include "app/game/session_recorder.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontend/system_file.hpp"
#include "platform/files.hpp"
#include "platform/json_writer.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"

namespace orrery::game {

namespace {

constexpr int kFramesBetweenWrites = 300;

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    return Files::WriteAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

// The scene and the frame count, and in play the live system.
std::string FinalState(World& world, int frames) {
    JsonWriter json;
    json.BeginObject(JsonLayout::Lines(2));
    json.Field("scene", std::string_view(world.activeScene())).Field("frames", frames);
    SceneObject* scripts = world.Find("Scripts");
    if (GameScript* game = scripts ? scripts->GetComponent<GameScript>() : nullptr) {
        try {
            // The system file as it stands, under a key of its own: a scenario `orrery-lab run`
            // reads once taken out. Its own line end is left to the state's.
            std::string system = WriteSystem(CaptureSystem(*game));
            json.Key("system").Raw(std::string_view(system).substr(0, system.size() - 1));
        } catch (const FieldError& error) {
            json.Field("error", error.what());
        }
    }
    json.EndObject();
    return json.Take() + "\n";
}

}  // namespace

SessionRecorder::SessionRecorder(Backend& inner, std::string path, RecordingStart start)
    : recording_(inner), path_(std::move(path)), start_(std::move(start)) {}

std::string SessionRecorder::StatePathFor(const std::string& path) {
    const std::string json = ".json";
    bool named = path.size() > json.size() &&
                 path.compare(path.size() - json.size(), json.size(), json) == 0;
    return (named ? path.substr(0, path.size() - json.size()) : path) + ".state.json";
}

void SessionRecorder::Begin(const std::string& scene, const std::string& system) {
    start_.scene = scene;
    start_.system = system;
}

// The gap grows with the session, so that a long one is not written over and over.
void SessionRecorder::AfterFrame() {
    int gap = std::max(kFramesBetweenWrites, framesWritten_ / 10);
    if (recording_.framesRecorded() - framesWritten_ < gap) return;
    std::string ignored;
    WriteScript(ignored);
}

bool SessionRecorder::WriteScript(std::string& error) {
    framesWritten_ = recording_.framesRecorded();
    return WriteText(path_, recording_.Script(start_), error);
}

bool SessionRecorder::Finish(World& world, std::string& error) {
    if (!WriteScript(error)) return false;
    return WriteText(StatePathFor(path_), FinalState(world, recording_.framesRecorded()), error);
}

}  // namespace orrery::game
