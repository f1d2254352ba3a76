// orrery in a browser page. The browser's own loop calls one frame at a time, since a page must
// hand its thread back between frames. The game's folders live in emscripten's file system
// under /orrery; the persistent one is the browser's IndexedDB, written back after each save.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game/game_loop.hpp"
#include "app/game/options.hpp"
#include "app/web/page_access.hpp"
#include "app/web/system_links.hpp"
#include "frontend/orbit_ahead_file.hpp"
#include "frontend/settings_file.hpp"
#include "frontend/system_file.hpp"
#include "frontend/system_saver.hpp"
#include "platform/application.hpp"
#include "platform/build_target.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/task_runner.hpp"
#include "play/reset_game.hpp"

namespace {

using orrery::game::GameLoop;

std::unique_ptr<GameLoop> game;
bool drewFirstFrame = false;

// What a kept file looked like after the last frame: saves replace it by a rename, so a new
// node or a new time means a new save.
struct FileMark {
    bool exists = false;
    ino_t node = 0;
    time_t modified = 0;
    off_t size = 0;
    bool operator==(const FileMark&) const = default;
};

FileMark MarkOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_ino, info.st_mtime, info.st_size};
}

// The files written back to IndexedDB when they change: the settings file and the orbit
// ahead's switch beside it.
std::vector<std::string> KeptPaths() {
    return {orrery::SettingsFilePath(), orrery::OrbitAheadFilePath()};
}

std::vector<FileMark> MarksOf(const std::vector<std::string>& paths) {
    std::vector<FileMark> marks;
    for (const std::string& path : paths)
        marks.push_back(MarkOf(path));
    return marks;
}

std::vector<FileMark> keptMarks;

void Frame() {
    if (!game->Step()) {
        game->Close();
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.orreryEnded) Module.orreryEnded(););
        return;
    }
    if (!drewFirstFrame) {
        drewFirstFrame = true;
        EM_ASM(if (Module.orreryFirstFrame) Module.orreryFirstFrame(););
    }
    std::vector<FileMark> marks = MarksOf(KeptPaths());
    if (marks != keptMarks) {
        keptMarks = std::move(marks);
        EM_ASM(if (Module.orreryPersist) Module.orreryPersist(););
    }
}

// Shown in the page's loading overlay, so that a failed start is said rather than left a frozen
// bar.
void Fail(const std::string& error) {
    std::fprintf(stderr, "orrery: %s\n", error.c_str());
    EM_ASM(
        {
            if (Module.orreryFailed) Module.orreryFailed(UTF8ToString($0));
        },
        error.c_str());
}

}  // namespace

// The page asks these before and after the game starts.
extern "C" {

// The most bytes a scenario file may have: the page stops fetching beyond it.
EMSCRIPTEN_KEEPALIVE double orrery_file_limit() {
    return static_cast<double>(orrery::SystemLimits::kFileBytes);
}

// The save line's words once the page finds a saved system's code too long for an address.
EMSCRIPTEN_KEEPALIVE void orrery_tell_too_large(double megabytes) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "Saved in this browser; too large for an address (%.1f MB): download it",
                  megabytes);
    orrery::SystemSaver::toldLine = line;
}

// Where the frames' time went so far, summed in milliseconds, for the page's benchmark: frames
// run, their whole time, and the drawing's frames, renderer, GL calls and swap.
EMSCRIPTEN_KEEPALIVE const char* orrery_frame_costs() {
    static char line[256] = "{}";
    if (!game || !game->backend()) return line;
    const orrery::DrawCosts& costs = game->backend()->drawCosts();
    std::snprintf(line, sizeof line,
                  "{\"framesRun\": %lld, \"frameMs\": %.3f, \"framesDrawn\": %lld, "
                  "\"rendererMs\": %.3f, \"glCallsMs\": %.3f, \"swapMs\": %.3f}",
                  static_cast<long long>(game->framesRun()), game->frameMs(), costs.frames,
                  costs.rendererMs, costs.glCallsMs, costs.swapMs);
    return line;
}
}

// The threads the page's task runner takes: a quarter of the processors, at least two. A
// software WebGL (SwiftShader) rasterises on threads of the browser's own, which the page's
// workers would crowd out: at 100,000 asteroids on 15 processors, uncapped, 2 threads gave 106
// frames a second, 4 gave 126, 6 gave 118 and all 15 gave 105.
namespace {
int PageThreads() {
    const int processors = orrery::TaskRunner::HardwareThreads();
    return std::min(processors, std::max(2, (processors + 3) / 4));
}
}  // namespace

int main(int argc, char** argv) {
    orrery::ResetGame();
    if (orrery::kWebThreads) orrery::SetWorkerThreads(PageThreads());
    // A page is closed by its browser, not by the game; the systems it saves stay in the
    // browser's storage, the newest twenty of them, and the address carries the last.
    orrery::Application::canQuit = false;
    orrery::SystemSaver::savedLine = "Saved in this browser: the address now carries the system";
    orrery::SystemSaver::keepNewest = 20;
    // A window size unlike the canvas's CSS size makes SDL size the canvas by its CSS (the
    // whole page, in device pixels) and follow it when the browser window changes.
    std::vector<std::string> args{"--platform", "webgl",    "--data-dir",
                                  "/orrery",    "--window", "1x1"};
    args.insert(args.end(), argv + 1, argv + argc);
    std::string error;
    std::optional<orrery::game::Options> options = orrery::game::ParseOptions(args, error);
    if (!options) {
        Fail(error);
        return 2;
    }
    orrery::Log::SetEcho(true);
    game = std::make_unique<GameLoop>();
    if (!game->Open(*options, error)) {
        Fail(error);
        return 1;
    }
    orrery::web::ConnectPageAccess(*game->world());
    keptMarks = MarksOf(KeptPaths());
    // A saved system also goes into the page's address, so that copying the address shares it.
    orrery::SystemSaver::onSaved = [](const std::string& text) {
        EM_ASM(
            {
                if (Module.orrerySystemSaved) Module.orrerySystemSaved(UTF8ToString($0, $1));
            },
            text.c_str(), text.size());
    };
    orrery::web::OfferSystemLinks();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
