#include "app/lab/shot_command.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/lab/json_reader.hpp"
#include "app/lab/play_command.hpp"
#include "platform/draw_list.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace orrery::lab {

namespace {

constexpr int kMaxSide = 16384;
// The last seconds of play are drawn as well, unseen, so that trails and tails stand behind
// their bodies in the picture as they do in the game.
constexpr int kHistoryFrames = 180;

struct ShotArgs {
    std::string script;
    std::string out;
    std::optional<std::pair<int, int>> size;
    bool interface = true;  // false: the scene alone, as the package's icons are drawn
};

std::optional<int> Side(std::string_view text) {
    int value = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxSide) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::pair<int, int>> SizeOf(const std::string& text) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto width = Side(std::string_view(text).substr(0, x));
    auto height = Side(std::string_view(text).substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::make_pair(*width, *height);
}

// The arguments, or the reason they are wrong.
std::optional<ShotArgs> Parse(const std::vector<std::string>& args, std::string& error) {
    ShotArgs parsed;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size") {
            if (i + 1 == args.size() || !(parsed.size = SizeOf(args[i + 1]))) {
                error = "--size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide);
                return std::nullopt;
            }
            ++i;
        } else if (args[i] == "--no-interface") {
            parsed.interface = false;
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i] != "-") {
            error = "unknown option " + args[i];
            return std::nullopt;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) {
        error = "expected a script and the PNG to write";
        return std::nullopt;
    }
    parsed.script = files[0];
    parsed.out = files[1];
    return parsed;
}

// An offscreen GL context: SDL's offscreen driver needs no display.
std::unique_ptr<SdlBackend> OpenOffscreen(int width, int height, std::string& error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.sound = false;
    options.offscreen = true;
    return SdlBackend::Open(options, error);
}

DrawList SceneOf(PlayRun& run, bool interface) {
    DrawList list;
    BuildDrawList(run.session().world(), list);
    if (!interface) {
        list.overlay.clear();
        list.interface.clear();
    }
    return list;
}

// The folders on the way to path that are not there yet, deepest first.
std::vector<std::string> MissingFolders(const std::string& path) {
    std::vector<std::string> missing;
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::path(path).parent_path();
         !folder.empty() && folder != folder.parent_path() &&
         !std::filesystem::exists(folder, error);
         folder = folder.parent_path()) {
        missing.push_back(folder.string());
    }
    return missing;
}

// Writes the picture; when that fails (a full disk), the folders made for it go too.
bool WriteShot(const std::string& path, const Pixels& pixels, std::string& error) {
    std::vector<std::string> made = MissingFolders(path);
    if (WritePng(path, pixels, error)) return true;
    std::error_code ignored;
    for (const std::string& folder : made)
        std::filesystem::remove(folder, ignored);  // only while empty
    return false;
}

}  // namespace

int ShotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<ShotArgs> parsed = Parse(args, error);
    if (!parsed) {
        err << "orrery-lab shot: " << error << '\n';
        return 2;
    }
    Pixels pixels;
    int width = 0, height = 0;
    try {
        ParticleLists lists = PlayScriptLists();
        PlayScript script =
            ReadPlayScript(ParseScript(ReadScriptSource(parsed->script), lists), &lists);
        if (parsed->size) {
            script.session.screenWidth = parsed->size->first;
            script.session.screenHeight = parsed->size->second;
        }
        width = script.session.screenWidth, height = script.session.screenHeight;
        std::unique_ptr<SdlBackend> backend = OpenOffscreen(width, height, error);
        if (!backend) {
            err << "orrery-lab shot: " << error << '\n';
            return 1;
        }
        PlayRun run(script);
        run.afterFrame = [&](int frame) {
            if (frame + kHistoryFrames < script.frames) return;
            backend->renderer().Draw(SceneOf(run, parsed->interface), Screen::width, Screen::height,
                                     run.session().world().tasks());
        };
        run.Run();
        width = Screen::width, height = Screen::height;
        if (!backend->renderer().DrawToPixels(SceneOf(run, parsed->interface), width, height,
                                              run.session().world().tasks(), pixels)) {
            err << "orrery-lab shot: cannot draw a " << width << "x" << height << " picture\n";
            return 1;
        }
    } catch (const ScriptError& failure) {
        err << "orrery-lab shot: " << failure.what() << '\n';
        return 2;
    }
    if (!WriteShot(parsed->out, pixels, error)) {
        err << "orrery-lab shot: " << error << '\n';
        return 2;
    }
    out << parsed->out << ": " << width << "x" << height << '\n';
    return 0;
}

}  // namespace orrery::lab
