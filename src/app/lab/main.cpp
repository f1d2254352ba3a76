// orrery-lab: the game's headless tool.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/lab/json_reader.hpp"
#include "app/lab/lab_folders.hpp"
#include "app/lab/machine_options.hpp"
#include "app/lab/play_command.hpp"
#include "app/lab/run_command.hpp"
#include "app/lab/settings_command.hpp"
#ifdef ORRERY_LAB_SHOT
#include "app/lab/shot_command.hpp"
#endif
#include "app/lab/stats_command.hpp"

namespace {

constexpr const char* kUsage =
    "usage: orrery-lab run SCENARIO    run a physics scenario (a file, or - for standard input)\n"
    "                                  and print the final state as JSON\n"
    "       orrery-lab play SCRIPT      run a scene with scripted input (a file, or -)\n"
    "                                  and print the resulting state as JSON\n"
    "       orrery-lab shot SCRIPT OUT.png [--size WxH]\n"
    "                                  play a script and draw its final state into a PNG,\n"
    "                                  without a window; --size is the screen it plays at\n"
    "       orrery-lab stats [--json] [--db PATH]... [--since DATE] [--until DATE]\n"
    "                                  print the play statistics database; with several\n"
    "                                  --db, each kiosk's totals and the fleet's\n"
    "       orrery-lab settings [--file PATH]\n"
    "                                  print the values of a settings file\n"
    "       orrery-lab --help\n"
    "Every command takes --data-dir DIR: the game's folders under DIR. Without it stats and\n"
    "settings read the player's own files, and run, play and shot write to a\n"
    "scratch folder.\n"
    "run, play and shot take --isa scalar|sse|avx2 (the simulation's vector loops; default the\n"
    "widest this processor runs) and --threads N (default every hardware thread); every\n"
    "choice gives the same result.\n";

int Run(const std::string& path) {
    std::string text;
    try {
        text = orrery::lab::ReadScriptSource(path);
    } catch (const orrery::lab::ScriptError& error) {
        std::cerr << "orrery-lab run: " << error.what() << '\n';
        return 2;
    }
    return orrery::lab::RunScenario(text, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    orrery::lab::MachineOptions machine(argc, argv);
    if (!machine.error().empty()) {
        std::cerr << "orrery-lab: " << machine.error() << '\n';
        return 2;
    }
    orrery::lab::LabFolders folders(argc, argv);
    if (!folders.error().empty()) {
        std::cerr << "orrery-lab: " << folders.error() << '\n' << kUsage;
        return 2;
    }
    std::vector<std::string> rest(argv + std::min(argc, 2), argv + argc);
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "run") return Run(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "play") {
        return orrery::lab::PlayCommand(argv[2], std::cout, std::cerr);
    }
    if (argc >= 2 && std::string(argv[1]) == "shot") {
#ifdef ORRERY_LAB_SHOT
        return orrery::lab::ShotCommand(rest, std::cout, std::cerr);
#else
        std::cerr << "orrery-lab shot: this build of the lab draws nothing (built without SDL)\n";
        return 1;
#endif
    }
    if (argc >= 2 && std::string(argv[1]) == "stats") {
        return orrery::lab::StatsCommand(rest, std::cout, std::cerr);
    }
    if (argc >= 2 && std::string(argv[1]) == "settings") {
        return orrery::lab::SettingsCommand(rest, std::cout, std::cerr);
    }
    std::cerr << kUsage;
    return 2;
}
