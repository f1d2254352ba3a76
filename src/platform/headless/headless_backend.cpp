#include "platform/headless/headless_backend.hpp"

#include "platform/audio.hpp"
#include "platform/draw_list.hpp"
#include "platform/screen.hpp"

namespace orrery {

void HeadlessBackend::Render(const DrawList& list, TaskRunner&) {
    pictures_.clear();
    for (const UIDraw& item : list.interface) {
        if (!item.picture) continue;
        pictures_.push_back(
            {item.picture->id, item.picture->width, item.picture->height, item.rect});
    }
}

void HeadlessBackend::PollInput() {
    if (feedInput) feedInput(frame_);
    ++frame_;
}

void HeadlessBackend::PlaySound(const SoundSource& sound) {
    sounds_.push_back(sound.clip);
}

void HeadlessBackend::StopSound(const SoundSource& sound) {
    stopped_.push_back(sound.clip);
}

void HeadlessBackend::RequestFullScreen(bool on) {
    Screen::fullScreen = on;
}

// The request is kept for tests, but no file is written, and the caller is told so.
bool HeadlessBackend::SaveScreenshot(const std::string& path, int width, int height,
                                     std::string& error) {
    screenshots_.push_back(ScreenshotRequest{path, width, height});
    error = "nothing is drawn without a window";
    return false;
}

}  // namespace orrery
