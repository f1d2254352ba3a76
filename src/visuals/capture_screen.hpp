#pragma once
// Saves the rendered screen as a PNG when a key goes down, optionally at a multiple of the
// screen's resolution, into the application's screenshots folder.
#include <string>

#include "platform/component.hpp"
#include "platform/input.hpp"

namespace orrery {

class CaptureScreen : public ComponentOf<CaptureScreen> {
  public:
    Key keyToPress = Key::K;
    int resolutionModifier = 1;
    std::string prefix = "ov_tablet";

    void Awake() override;
    void Update() override;
    void OnPostRender() override;

    // The application's screenshots folder: "<data folder>/../Screenshots" in a build tree or
    // under --data-dir, the player's pictures folder when installed; empty while the program
    // has chosen no folders.
    static std::string Folder();
    // prefix_month-day_hour-minute-second.png, every field without leading zeros.
    static std::string FileName(const std::string& prefix, int month, int day, int hour, int minute,
                                int second);

  private:
    bool takePicture = false;

    void TakePicture();
};

}  // namespace orrery
