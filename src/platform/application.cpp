#include "platform/application.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/backend.hpp"
#include "platform/files.hpp"
#include "platform/world.hpp"

namespace orrery {

void Application::Quit() {
    if (!canQuit) return;
    quitRequested = true;
    if (World* world = World::TryCurrent()) world->backend().RequestQuit();
}

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    return IsAbsolute(home) ? home : ".";
}

// XDG base directories must be absolute; a relative value is to be ignored.
std::string XdgFolder(const char* variable, const std::string& fallback) {
    std::string value = Environment(variable);
    return IsAbsolute(value) ? value : fallback;
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
std::string FromUserDirs(const std::string& home, std::string_view name) {
    std::string config = XdgFolder("XDG_CONFIG_HOME", home + "/.config");
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = std::string(name) + "=\"";
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
        if (IsAbsolute(value)) return value;
    }
    return "";
}

std::string ExecutableFolder() {
    std::error_code error;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error || exe.empty()) return ".";
    return exe.substr(0, exe.find_last_of('/'));
}

// An installed binary lives in PREFIX/bin or PREFIX/games with its data in
// PREFIX/share/orrery; in a build tree the data sits beside the binary.
std::string InstalledDataFolder() {
    std::string installed = ExecutableFolder() + "/../share/orrery";
    return Files::IsFolder(installed) ? installed : "";
}

}  // namespace

void Application::UseStandardFolders() {
    std::string home = HomeFolder();
    persistentDataPath = XdgFolder("XDG_DATA_HOME", home + "/.local/share") + "/orrery";
    std::string documents = FromUserDirs(home, "XDG_DOCUMENTS_DIR");
    documentsPath = documents.empty() ? home + "/Documents" : documents;
    std::string installed = InstalledDataFolder();
    if (installed.empty()) {
        dataPath = ExecutableFolder() + "/data";
        screenshotsPath = ExecutableFolder() + "/Screenshots";
        return;
    }
    dataPath = installed;
    std::string pictures = FromUserDirs(home, "XDG_PICTURES_DIR");
    screenshotsPath = pictures.empty() ? home + "/Pictures" : pictures;
}

std::string Application::ShownPath(const std::string& path) {
    if (shownRoot.empty() || path.size() <= shownRoot.size() + 1) return path;
    if (path.compare(0, shownRoot.size(), shownRoot) != 0 || path[shownRoot.size()] != '/')
        return path;
    return path.substr(shownRoot.size() + 1);
}

}  // namespace orrery
