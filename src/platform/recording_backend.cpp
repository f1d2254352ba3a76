#include "platform/recording_backend.hpp"

#include "platform/json_writer.hpp"
#include "platform/screen.hpp"

namespace orrery {

namespace {

void WritePoint(JsonWriter& json, Vector2 at) {
    json.Field("x", at.x).Field("y", at.y);
}

}  // namespace

RecordingBackend::RecordingBackend(Backend& inner)
    : inner_(inner),
      startWidth_(Screen::width),
      startHeight_(Screen::height),
      width_(Screen::width),
      height_(Screen::height) {}

RecordingBackend::~RecordingBackend() {
    if (Input::observer == this) Input::observer = nullptr;
}

float RecordingBackend::NextFrameDuration() {
    float duration = inner_.NextFrameDuration();
    durations_.push_back(duration);
    return duration;
}

// Only what the backend feeds is news: the observer listens while it polls.
void RecordingBackend::PollInput() {
    NoteScreenSize();
    InputObserver* before = Input::observer;
    Input::observer = this;
    inner_.PollInput();
    Input::observer = before;
    NoteScreenSize();
}

template <class Write>
void RecordingBackend::Add(const char* kind, Write write) {
    JsonWriter json(JsonFloats::Exact);
    json.BeginObject(JsonLayout::Spaced()).Field("frame", framesRecorded() - 1).Key(kind);
    write(json);
    json.EndObject();
    events_.push_back(json.Take());
}

void RecordingBackend::NoteScreenSize() {
    if (Screen::width == width_ && Screen::height == height_) return;
    width_ = Screen::width;
    height_ = Screen::height;
    Add("resize",
        [&](JsonWriter& json) { json.BeginArray().Value(width_).Value(height_).EndArray(); });
}

void RecordingBackend::Touched(int fingerId, TouchPhase phase, Vector2 position) {
    Add("touch", [&](JsonWriter& json) {
        json.BeginObject().Field("id", fingerId).Field("phase", TouchPhaseName(phase));
        WritePoint(json, position);
        json.EndObject();
    });
}

void RecordingBackend::MousePressed(int button) {
    Add("mouse", [&](JsonWriter& json) { json.BeginObject().Field("down", button).EndObject(); });
}

void RecordingBackend::MouseReleased(int button) {
    Add("mouse", [&](JsonWriter& json) { json.BeginObject().Field("up", button).EndObject(); });
}

void RecordingBackend::MouseMoved(Vector2 to) {
    Add("mouse", [&](JsonWriter& json) {
        json.BeginObject();
        WritePoint(json, to);
        json.EndObject();
    });
}

void RecordingBackend::Scrolled(float notches) {
    Add("wheel", [&](JsonWriter& json) { json.Value(notches); });
}

void RecordingBackend::KeyPressed(Key key) {
    Add("key",
        [&](JsonWriter& json) { json.BeginObject().Field("name", KeyName(key)).EndObject(); });
}

void RecordingBackend::KeyReleased(Key key) {
    Add("key", [&](JsonWriter& json) {
        json.BeginObject().Field("name", KeyName(key)).Field("down", false).EndObject();
    });
}

// Laid out for a reader and a diff: a field to a line, ten frame times to a line, an event to a
// line.
std::string RecordingBackend::Script(const RecordingStart& start) const {
    JsonWriter json(JsonFloats::Exact);
    json.BeginObject(JsonLayout::Lines(2)).Field("recorded", true);
    json.Field("platform", std::string_view(start.platform));
    json.Field("scene", std::string_view(start.scene));
    json.Key("screen").BeginArray().Value(startWidth_).Value(startHeight_).EndArray();
    json.Field("seed", start.seed).Field("utcStart", start.utcStart);
    if (!start.system.empty()) json.Key("system").Raw(start.system);
    json.Field("frames", durations_.size());
    json.Key("frameTimes").BeginArray(JsonLayout::Lines(4, 10));
    for (float duration : durations_)
        json.Value(duration);
    json.EndArray().Key("events").BeginArray(JsonLayout::Lines(4));
    for (const std::string& event : events_)
        json.Raw(event);
    json.EndArray().EndObject();
    std::string text = json.Take();
    return text + "\n";
}

}  // namespace orrery
