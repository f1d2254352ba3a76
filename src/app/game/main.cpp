// orrery: the game in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game/game_loop.hpp"
#include "app/game/options.hpp"
#include "platform/log.hpp"

int main(int argc, char** argv) {
    using namespace orrery::game;
    std::string error;
    std::optional<Options> options = ParseOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "orrery: %s\n%s", error.c_str(), kUsage);
        return 2;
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
    while (game.Step()) {
    }
    if (options->frames > 0) {
        double seconds = game.secondsRun();
        std::printf("orrery: %lld frames in %.2f s, %.1f frames/s\n", game.framesRun(), seconds,
                    seconds > 0 ? static_cast<double>(game.framesRun()) / seconds : 0.0);
    }
    game.Close();
    return 0;
}
