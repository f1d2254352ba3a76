#include "app/lab/lab_main.hpp"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/lab/display_flags.hpp"
#include "app/lab/fleet_command.hpp"
#include "app/lab/json_reader.hpp"
#include "app/lab/lab_folders.hpp"
#include "app/lab/machine_options.hpp"
#include "app/lab/play_command.hpp"
#include "app/lab/run_command.hpp"
#include "app/lab/settings_command.hpp"
#include "app/lab/soak_command.hpp"
#include "app/lab/stats_command.hpp"
#include "platform/json_writer.hpp"
#include "play/reset_game.hpp"

namespace orrery::lab {

namespace {

using Handler = int (*)(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err,
                        CommandFunction shot);

struct Command {
    std::string_view name;
    const char* usage;
    Handler run;
};

int Fail(std::ostream& err, const std::string& message) {
    err << "orrery-lab: " << OneLine(message) << "; see orrery-lab --help\n";
    return 2;
}

int RunFile(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err,
            CommandFunction) {
    if (rest.size() != 1) return Fail(err, "run takes one file, or - for standard input");
    std::optional<ScriptSource> source;
    try {
        source.emplace(ReadScriptSource(rest[0]));
    } catch (const ScriptError& error) {
        err << "orrery-lab run: " << OneLine(error.what()) << '\n';
        return 2;
    }
    return RunScenario(std::move(*source), out, err);
}

// How long `play --fleet` waits for its rows to reach the server before it gives up.
constexpr double kFleetWaitSeconds = 60;

int PlayFile(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err,
             CommandFunction) {
    if (rest.size() == 3 && rest[1] == "--fleet")
        return PlayWithFleet(rest[0], rest[2], kFleetWaitSeconds, out, err);
    if (rest.size() != 1) return Fail(err, "play takes one file, or - for standard input");
    return PlayCommand(rest[0], out, err);
}

int Shot(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err,
         CommandFunction shot) {
    if (shot) return shot(rest, out, err);
    err << "orrery-lab shot: this build of the lab draws nothing (built without SDL)\n";
    return 2;
}

template <int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&)>
int Plain(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err,
          CommandFunction) {
    return command(rest, out, err);
}

constexpr Command kCommands[] = {
    {"run",
     "usage: orrery-lab run SCENARIO    run a physics scenario (a file, or - for standard input)\n"
     "                                  and print the final state as JSON\n",
     RunFile},
    {"play",
     "usage: orrery-lab play SCRIPT [--fleet FILE]\n"
     "                                  run a scene with scripted input (a file, or -)\n"
     "                                  and print the resulting state as JSON; --fleet also\n"
     "                                  sends its statistics to the fleet's server\n",
     PlayFile},
    {"shot",
     "usage: orrery-lab shot SCRIPT OUT.png [--size WxH] [--no-interface]\n"
     "                                  play a script and draw its final state into a PNG,\n"
     "                                  without a window; --size is the screen it plays at,\n"
     "                                  --no-interface draws the scene alone\n",
     Shot},
    {"stats",
     "usage: orrery-lab stats [--json] [--db PATH]... [--since DATE] [--until DATE]\n"
     "                                  print the play statistics database; with several\n"
     "                                  --db, each kiosk's totals and the fleet's; a --db\n"
     "                                  of postgresql://... reads the fleet's server\n",
     Plain<StatsCommand>},
    {"fleet",
     "usage: orrery-lab fleet init URL | fleet simulate --kiosks N --days D URL\n"
     "                                  make the fleet's tables on its PostgreSQL server, or\n"
     "                                  send a made-up fleet's sessions to it\n",
     Plain<FleetCommand>},
    {"settings",
     "usage: orrery-lab settings [--file PATH]\n"
     "                                  print the values of a settings file\n",
     Plain<SettingsCommand>},
    {"soak",
     "usage: orrery-lab soak [--frames N] [--seed N] [--platform pc|webgl|mobile] [--out DIR]\n"
     "                                  play the play scene with seeded random input (default\n"
     "                                  1000000 frames, seed 1, pc), checking the body counts,\n"
     "                                  finite positions and flat memory at every frame; on a\n"
     "                                  fault it writes the play script of the run up to it\n"
     "                                  into DIR (default the working folder)\n",
     Plain<SoakCommand>},
};

constexpr const char* kFolders =
    "Every command takes --data-dir DIR: the game's folders under DIR. Without it stats and\n"
    "settings read the player's own files, and run, play, shot and soak write to a\n"
    "scratch folder.\n"
    "run, play, shot and soak take --isa scalar|sse|avx2|avx512|simd128 (the simulation's vector\n"
    "loops; default the widest this processor runs, simd128 in the web build) and --threads N\n"
    "(default every hardware thread); every choice gives the same result.\n"
    "play and shot also take the game's --captions (its lines written to the log),\n"
    "--contrast more|normal and --reduced-motion.\n";

void WriteUsage(std::ostream& out) {
    for (const Command& command : kCommands) {
        std::string_view usage = command.usage;
        if (&command != &kCommands[0]) usage.remove_prefix(std::string_view("usage: ").size());
        out << (&command == &kCommands[0] ? "" : "       ") << usage;
    }
    out << "       orrery-lab --help | --version\n" << kFolders;
}

const Command* CommandNamed(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// The command's status, or 1 when what it printed could not all be written (a full disk, a
// closed pipe): a truncated output must not pass for a whole one.
int Checked(int status, std::ostream& out, std::ostream& err) {
    if (out.flush()) return status;
    err << "orrery-lab: the output could not be written in full\n";
    return status == 0 ? 1 : status;
}

int Dispatch(int argc, char** argv, std::ostream& out, std::ostream& err, CommandFunction shot) {
    // A run starts as a fresh process does, whatever ran before it in this one.
    ResetGame();
    MachineOptions machine(argc, argv);
    if (!machine.error().empty()) return Fail(err, machine.error());
    LabFolders folders(argc, argv);
    if (!folders.error().empty()) return Fail(err, folders.error());
    DisplayFlags display(argc, argv);
    if (!display.error().empty()) return Fail(err, display.error());
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        WriteUsage(out);
        return 0;
    }
    if (argc < 2) return Fail(err, "no command");
    const Command* command = CommandNamed(argv[1]);
    if (!command) return Fail(err, "no command named " + Quote(argv[1]));
    if (argc == 3 && std::string_view(argv[2]) == "--help") {
        out << command->usage << kFolders;
        return 0;
    }
    return command->run({argv + 2, argv + argc}, out, err, shot);
}

}  // namespace

int LabMain(int argc, char** argv, std::ostream& out, std::ostream& err, CommandFunction shot) {
    return Checked(Dispatch(argc, argv, out, err, shot), out, err);
}

}  // namespace orrery::lab
