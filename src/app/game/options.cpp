#include "app/game/options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "frontend/system_catalogue.hpp"
#include "platform/screen.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery::game {

const char* const kUsage =
    "usage: orrery [--platform pc|webgl|mobile] [--window WxH] [--pixel-ratio R] [--fullscreen]\n"
    "              [--data-dir DIR] [--seed N] [--scenario FILE] [--record FILE] [--frames N]\n"
    "              [--fleet FILE] [--keep-systems N] [--systems shipped|all|none]\n"
    "              [--captions] [--contrast more|normal] [--reduced-motion]\n"
    "              [--version] [--help]\n"
    "  --platform P   the build to play: pc (the desktop kiosk, default), webgl (the web\n"
    "                 build's menu and mouse controls) or mobile (the mobile build's scenes)\n"
    "  --window WxH   window size in pixels (default 1280x720)\n"
    "  --pixel-ratio R  pixels to a point of the interface, above 0 and at most 8 (default:\n"
    "                 the drawable's size over the window's)\n"
    "  --fullscreen   start in full screen\n"
    "  --data-dir DIR keep settings, statistics and screenshots under DIR instead of the\n"
    "                 player's own folders\n"
    "  --seed N       seed of the game's random numbers (default: from the clock)\n"
    "  --scenario FILE  start the play scene with the system saved in FILE (a scenario, as\n"
    "                 the save control writes it)\n"
    "  --record FILE  write the session as it reaches the game, frame by frame, as an\n"
    "                 orrery-lab play script, and the final state beside it when the game ends\n"
    "  --frames N     end the game after N frames and print how many frames a second it drew\n"
    "  --fleet FILE   also send the statistics to the fleet's PostgreSQL server named in FILE\n"
    "                 (default: fleet.conf in the persistent-data folder, when there is one)\n"
    "  --keep-systems N  keep only the newest N saved systems in the Systems folder, as a\n"
    "                 kiosk does (default: keep them all)\n"
    "  --systems S    what the menu's Systems list offers: all (default), shipped (the\n"
    "                 systems that come with the game only) or none (no Systems button)\n"
    "  --captions     show what happens (\"Earth placed\") as captions, and write it to the log\n"
    "  --contrast C   interface colours: more (high contrast) or normal (default)\n"
    "  --reduced-motion  the showcase's bodies drift at half speed; merge bursts and supernova\n"
    "                 shells are drawn at half their brightness\n"
    "  --version      print the version and the commit it was built from\n";

namespace {

bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [rest, status] = std::from_chars(begin, end, out);
    return status == std::errc() && rest == end && out >= low && out <= high;
}

bool ParseWindow(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), 1, 16384, w) || !ParseInt(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParsePixelRatio(const std::string& text, float& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* rest = nullptr;
    out = std::strtof(text.c_str(), &rest);
    return rest == text.c_str() + text.size() && Screen::IsPixelRatio(out);
}

struct WholeFlag {
    const char* name;
    long long low, high;
};

constexpr WholeFlag kWholeFlags[] = {
    {"--seed", 0, 4294967295LL},
    {"--frames", 1, 100000000},
    {"--keep-systems", 1, 1000000},
};

// A flag whose value is a whole number in its range.
bool ParseWholeFlag(const std::string& flag, const std::string& text, Options& options,
                    std::string& error) {
    for (const WholeFlag& f : kWholeFlags) {
        if (flag != f.name) continue;
        long long number = 0;
        if (!ParseInt(text, f.low, f.high, number)) {
            error = flag + " wants a whole number from " + std::to_string(f.low) + " to " +
                    std::to_string(f.high) + ", not \"" + text + "\"";
            return false;
        }
        if (flag == "--seed") options.seed = static_cast<std::uint32_t>(number);
        if (flag == "--frames") options.frames = number;
        if (flag == "--keep-systems") options.keepSystems = static_cast<int>(number);
        return true;
    }
    return false;
}

// A flag that stands alone; false when flag is not one.
bool ParseSwitch(const std::string& flag, Options& options) {
    if (flag == "--help" || flag == "-h") {
        options.help = true;
    } else if (flag == "--fullscreen") {
        options.fullScreen = true;
    } else if (flag == "--version") {
        options.version = true;
    } else if (flag == "--captions") {
        options.captions = true;
    } else if (flag == "--reduced-motion") {
        options.reducedMotion = true;
    } else {
        return false;
    }
    return true;
}

constexpr std::string_view kValueFlags[] = {
    "--platform",     "--window",  "--pixel-ratio", "--data-dir", "--seed",  "--frames",
    "--keep-systems", "--systems", "--scenario",    "--record",   "--fleet", "--contrast",
};

// Where a flag naming a file or folder keeps it; nullptr when flag names none.
std::string* PathOf(const std::string& flag, Options& options) {
    if (flag == "--data-dir") return &options.dataDir;
    if (flag == "--scenario") return &options.scenario;
    if (flag == "--record") return &options.record;
    if (flag == "--fleet") return &options.fleet;
    return nullptr;
}

// Applies the value given to one of kValueFlags; on a bad value error says why.
bool ApplyValue(const std::string& flag, const std::string& text, Options& options,
                std::string& error) {
    if (flag == "--platform") {
        if (!IsKnownPlatform(text))
            error = "unknown platform \"" + text + "\" (pc, webgl or mobile)";
        else
            options.platform = text;
    } else if (flag == "--window") {
        if (!ParseWindow(text, options.width, options.height))
            error = "--window wants WIDTHxHEIGHT in pixels, such as 1280x720, not \"" + text + "\"";
    } else if (flag == "--pixel-ratio") {
        if (!ParsePixelRatio(text, options.pixelRatio))
            error = "--pixel-ratio wants a number above 0 and at most 8, not \"" + text + "\"";
    } else if (flag == "--systems") {
        auto shown = SystemsShownNamed(text);
        if (!shown)
            error = "--systems wants shipped, all or none, not \"" + text + "\"";
        else
            options.systems = *shown;
    } else if (flag == "--contrast") {
        // A look is no reason to refuse a start: an unknown one is said, and the usual one used.
        options.highContrast = text == "more";
        if (text != "more" && text != "normal")
            options.notice =
                "--contrast wants more or normal, not \"" + text + "\"; the usual colours are used";
    } else if (std::string* path = PathOf(flag, options)) {
        *path = text;
        if (text.empty())
            error = flag == "--data-dir" ? flag + " needs a folder" : flag + " needs a file";
    } else {
        return ParseWholeFlag(flag, text, options, error);
    }
    return error.empty();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (ParseSwitch(flag, options)) continue;
        if (std::find(std::begin(kValueFlags), std::end(kValueFlags), flag) ==
            std::end(kValueFlags)) {
            error = "unknown option \"" + flag + "\"";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        if (!ApplyValue(flag, args[++i], options, error)) return std::nullopt;
    }
    return options;
}

}  // namespace orrery::game
