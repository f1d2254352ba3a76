#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/system_catalogue.hpp"

namespace orrery::game {

struct Options {
    std::string platform = "pc";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    float pixelRatio = 0;  // pixels to a point; 0: as the window system gives it
    std::string dataDir;   // empty: the player's standard folders
    std::optional<std::uint32_t> seed;
    std::string scenario;  // a saved system to start the play scene with; empty for none
    std::string record;    // where to write the session as a play script; empty for none
    std::string fleet;     // the fleet's settings; empty for fleet.conf, when there is one
    // Frames to run before the game ends by itself, printing its frame rate; 0 runs until quit.
    long long frames = 0;
    int keepSystems = 0;  // saved systems the Systems folder keeps, the newest; 0 keeps all
    SystemsShown systems = SystemsShown::All;  // what the menu's Systems list offers
    // How the game is shown: captions of what happens (also written to the log), high-contrast
    // interface colours, reduced motion.
    bool captions = false;
    bool highContrast = false;
    bool reducedMotion = false;
    // A display option given a value the game does not know, said in one line; the game runs.
    std::string notice;
    bool help = false;
    bool version = false;
};

extern const char* const kUsage;

// The options, or nothing with a one-line reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace orrery::game
