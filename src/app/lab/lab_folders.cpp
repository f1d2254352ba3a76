#include "app/lab/lab_folders.hpp"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/lab/scratch_cleanup.hpp"
#include "platform/application.hpp"

namespace orrery::lab {

namespace {

bool RunsScenes(int argc, char** argv) {
    if (argc < 2) return false;
    std::string_view command = argv[1];
    return command == "run" || command == "play" || command == "shot" || command == "soak";
}

std::string MakeScratchFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "orrery-lab-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

LabFolders::LabFolders(int& argc, char** argv) {
    std::string dataDir;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--data-dir") {
            argv[kept++] = argv[i];
        } else if (i + 1 < argc && argv[i + 1][0] != '\0') {
            dataDir = argv[++i];
        } else {
            error_ = "--data-dir needs a folder";
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!dataDir.empty()) {
        Application::UseDataDir(dataDir);
        Application::shownRoot = dataDir;
    } else if (RunsScenes(argc, argv)) {
        scratch_ = MakeScratchFolder();
        if (scratch_.empty()) error_ = "cannot make a scratch folder";
        RemoveOnSignal(scratch_);
        Application::UseDataDir(scratch_);
        Application::shownRoot = scratch_;
    } else {
        Application::UseStandardFolders();
    }
}

LabFolders::~LabFolders() {
    Application::shownRoot.clear();
    if (scratch_.empty()) return;
    ForgetOnSignal();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

}  // namespace orrery::lab
