#include "platform/recording_backend.hpp"

#include "platform/screen.hpp"

namespace orrery {

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "cancelled";
    }
    return "stationary";
}

std::string Point(Vector2 at) {
    return "\"x\": " + RoundTripText(at.x) + ", \"y\": " + RoundTripText(at.y);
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

void RecordingBackend::NoteScreenSize() {
    if (Screen::width == width_ && Screen::height == height_) return;
    width_ = Screen::width;
    height_ = Screen::height;
    Add("\"resize\": [" + std::to_string(width_) + ", " + std::to_string(height_) + "]");
}

void RecordingBackend::Add(std::string event) {
    int frame = framesRecorded() - 1;
    events_.push_back("{\"frame\": " + std::to_string(frame) + ", " + event + "}");
}

void RecordingBackend::Touched(int fingerId, TouchPhase phase, Vector2 position) {
    Add("\"touch\": {\"id\": " + std::to_string(fingerId) + ", \"phase\": \"" + PhaseName(phase) +
        "\", " + Point(position) + "}");
}

void RecordingBackend::MousePressed(int button) {
    Add("\"mouse\": {\"down\": " + std::to_string(button) + "}");
}

void RecordingBackend::MouseReleased(int button) {
    Add("\"mouse\": {\"up\": " + std::to_string(button) + "}");
}

void RecordingBackend::MouseMoved(Vector2 to) {
    Add("\"mouse\": {" + Point(to) + "}");
}

void RecordingBackend::Scrolled(float notches) {
    Add("\"wheel\": " + RoundTripText(notches));
}

void RecordingBackend::KeyPressed(Key key) {
    Add("\"key\": {\"name\": " + Quoted(KeyName(key)) + "}");
}

void RecordingBackend::KeyReleased(Key key) {
    Add("\"key\": {\"name\": " + Quoted(KeyName(key)) + ", \"down\": false}");
}

std::string RecordingBackend::Script(const RecordingStart& start) const {
    std::string text = "{\n  \"recorded\": true,\n";
    text += "  \"platform\": " + Quoted(start.platform) + ",\n";
    text += "  \"scene\": " + Quoted(start.scene) + ",\n";
    text += "  \"screen\": [" + std::to_string(startWidth_) + ", " + std::to_string(startHeight_) +
            "],\n";
    text += "  \"seed\": " + std::to_string(start.seed) + ",\n";
    text += "  \"utcStart\": " + std::to_string(start.utcStart) + ",\n";
    if (!start.system.empty()) text += "  \"system\": " + start.system + ",\n";
    text += "  \"frames\": " + std::to_string(durations_.size()) + ",\n";
    text += "  \"frameTimes\": [";
    for (std::size_t i = 0; i < durations_.size(); ++i)
        text += (i ? (i % 10 ? ", " : ",\n    ") : "\n    ") + RoundTripText(durations_[i]);
    text += durations_.empty() ? "],\n" : "\n  ],\n";
    text += "  \"events\": [";
    for (std::size_t i = 0; i < events_.size(); ++i)
        text += std::string(i ? "," : "") + "\n    " + events_[i];
    text += events_.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

}  // namespace orrery
