#pragma once
// A backend without a window: a fixed frame duration, input fed by the caller before each
// frame, no drawing, and sounds recorded instead of played. Deterministic.
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/ui.hpp"

namespace orrery {

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(float frameDuration = 1.0f / 60.0f) : frameDuration_(frameDuration) {}

    // Called with the number of the coming frame (0 first) after last frame's input is cleared.
    std::function<void(int frame)> feedInput;
    // Tests that look at what would be drawn turn this on; the draw list is then built every
    // frame (World::drawList) and nothing else changes.
    bool buildDrawLists = false;

    // Durations of the first frames, one each, as a recorded session gives them; the fixed
    // duration serves after them.
    std::vector<float> frameDurations;

    float NextFrameDuration() override {
        auto index = static_cast<std::size_t>(frame_);
        return index < frameDurations.size() ? frameDurations[index] : frameDuration_;
    }
    void PollInput() override;
    bool DrawsFrames() const override { return buildDrawLists; }
    // Draws nothing; keeps which pictures the interface showed, and where.
    void Render(const DrawList& list, TaskRunner&) override;
    void PlaySound(const SoundSource& sound) override;
    void StopSound(const SoundSource& sound) override;
    // Granted at once.
    void RequestFullScreen(bool on) override;
    bool RenderToPixels(int, int, Pixels&) override { return false; }
    // Records the request and writes nothing.
    bool SaveScreenshot(const std::string& path, int width, int height,
                        std::string& error) override;

    const std::vector<std::string>& soundsPlayed() const { return sounds_; }
    const std::vector<std::string>& soundsStopped() const { return stopped_; }
    int framesRun() const { return frame_; }

    struct ScreenshotRequest {
        std::string path;
        int width = 0;
        int height = 0;
    };
    const std::vector<ScreenshotRequest>& screenshots() const { return screenshots_; }

    struct PictureShown {
        std::uint64_t pictureId = 0;
        int width = 0, height = 0;  // the picture's pixels
        ScreenRect rect;            // where the element stands
    };
    // The pictures of the last frame drawn, in draw order.
    const std::vector<PictureShown>& picturesShown() const { return pictures_; }

  private:
    float frameDuration_;
    int frame_ = 0;
    std::vector<std::string> sounds_;
    std::vector<std::string> stopped_;
    std::vector<ScreenshotRequest> screenshots_;
    std::vector<PictureShown> pictures_;
};

}  // namespace orrery
