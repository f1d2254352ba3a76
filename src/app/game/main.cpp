// orrery: the game in a window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game/game_loop.hpp"
#include "app/game/options.hpp"
#include "app/version.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "play/announcements.hpp"
#include "play/reset_game.hpp"

namespace {

// Where a frame's time went, on average: what the backend measured of the drawing, and the
// rest of the world's frame (simulation, scripts, the draw list).
void PrintFrameCosts(orrery::game::GameLoop& game) {
    const orrery::DrawCosts& costs = game.backend()->drawCosts();
    if (costs.frames == 0 || game.framesRun() == 0) return;
    double frames = static_cast<double>(costs.frames);
    double frame = game.frameMs() / static_cast<double>(game.framesRun());
    double drawing = (costs.rendererMs + costs.glCallsMs + costs.swapMs) / frames;
    std::printf(
        "orrery: a frame took %.1f ms: game %.1f (simulation, scripts, draw list), renderer "
        "%.1f, GL calls %.1f, swap %.1f (the driver finishing the frame and showing it)\n",
        frame, frame - drawing, costs.rendererMs / frames, costs.glCallsMs / frames,
        costs.swapMs / frames);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orrery::game;
    orrery::ResetGame();
    std::string error;
    std::optional<Options> options = ParseOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "orrery: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->version) {
        std::printf("orrery %s (commit %s)\n", orrery::kVersion, orrery::kCommit);
        return 0;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    orrery::Log::SetEchoWarnings(true);
    GameLoop game;
    if (!game.Open(*options, error)) {
        std::fprintf(stderr, "orrery: %s\n", error.c_str());
        return 1;
    }
    // The game's log stays in the game; the captions' lines also go to standard output, where a
    // terminal's screen reader can read them.
    if (options->captions) {
        orrery::Announcer::onLine = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    }
    while (game.Step()) {
    }
    if (options->frames > 0) {
        double seconds = game.secondsRun();
        std::printf("orrery: %lld frames in %.2f s, %.1f frames/s\n", game.framesRun(), seconds,
                    seconds > 0 ? static_cast<double>(game.framesRun()) / seconds : 0.0);
        PrintFrameCosts(game);
    }
    game.Close();
    // A fleet's sender may still wait on its server: the process ends without tearing down
    // what that thread uses (the TLS library's state among it); the next run sends the rest.
    if (game.leftSenderBehind()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
