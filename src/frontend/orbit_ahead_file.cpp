#include "frontend/orbit_ahead_file.hpp"

#include <vector>

#include "platform/application.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace orrery {

namespace {
constexpr std::size_t kMaxBytes = 64;
}  // namespace

std::string OrbitAheadFilePath() {
    if (Application::persistentDataPath.empty()) return "";
    return Application::persistentDataPath + "/orbit_ahead.txt";
}

bool ReadOrbitAheadShown() {
    std::string path = OrbitAheadFilePath();
    if (path.empty() || !Files::Exists(path)) return true;
    std::string error;
    std::optional<std::string> text = Files::ReadText(path, kMaxBytes, error);
    if (!text) {
        Log::Warning("orbit preview choice not read: " + error);
        return true;
    }
    return text->rfind("off", 0) != 0;
}

bool WriteOrbitAheadShown(bool shown) {
    std::string path = OrbitAheadFilePath();
    if (path.empty()) return false;
    std::string text = shown ? "on\n" : "off\n";
    std::string error;
    if (Files::WriteAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), error))
        return true;
    Log::Warning("orbit preview choice not kept: " + error);
    return false;
}

}  // namespace orrery
