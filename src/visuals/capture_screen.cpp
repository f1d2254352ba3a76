#include "visuals/capture_screen.hpp"

#include "platform/application.hpp"
#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"

namespace orrery {

std::string CaptureScreen::Folder() {
    // Nothing is written before the program has chosen its folders: an empty data path would
    // otherwise put the folder at the file system's root.
    return Application::screenshotsPath;
}

std::string CaptureScreen::FileName(const std::string& prefix, int month, int day, int hour,
                                    int minute, int second) {
    return prefix + "_" + std::to_string(month) + "-" + std::to_string(day) + "_" +
           std::to_string(hour) + "-" + std::to_string(minute) + "-" + std::to_string(second) +
           ".png";
}

void CaptureScreen::Awake() {
    std::string folder = Folder();
    if (folder.empty() || Files::IsFolder(folder)) return;
    std::string error;
    if (!Files::CreateFolders(folder, error)) Log::Warning("Screenshots: " + error);
}

void CaptureScreen::Update() {
    if (Input::GetKeyDown(keyToPress)) takePicture = true;
}

void CaptureScreen::OnPostRender() {
    if (!takePicture) return;
    TakePicture();
    takePicture = false;
}

void CaptureScreen::TakePicture() {
    // Each field is read from the clock on its own, so a capture on the stroke of a minute can
    // mix the fields of both sides of it.
    int month = Clock::Local().month;
    int day = Clock::Local().day;
    int hour = Clock::Local().hour;
    int minute = Clock::Local().minute;
    int second = Clock::Local().second;
    std::string name = FileName(prefix, month, day, hour, minute, second);
    std::string folder = Folder();
    if (folder.empty()) {
        Log::Warning("Screenshot " + name + " not saved: no data folder");
        return;
    }
    if (resolutionModifier < 1) {
        Log::Warning("Screenshot " + name + " not saved: resolutionModifier " +
                     std::to_string(resolutionModifier) + " is below 1");
        return;
    }
    std::string path = folder + "/" + name;
    std::string error;
    if (world().backend().SaveScreenshot(path, Screen::width * resolutionModifier,
                                         Screen::height * resolutionModifier, error)) {
        Log::Info("Screenshot saved: " + Application::ShownPath(path));
    } else {
        Log::Warning("Screenshot " + Application::ShownPath(path) + " not saved: " + error);
    }
}

}  // namespace orrery
