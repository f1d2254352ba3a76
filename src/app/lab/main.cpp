// orrery-lab: the game's headless tool.
#include <iostream>
#include <string>

#include "app/lab/json_reader.hpp"
#include "app/lab/play_command.hpp"
#include "app/lab/run_command.hpp"

namespace {

constexpr const char* kUsage =
    "usage: orrery-lab run SCENARIO    run a physics scenario (a file, or - for standard input)\n"
    "                                  and print the final state as JSON\n"
    "       orrery-lab play SCRIPT      run a scene with scripted input (a file, or -)\n"
    "                                  and print the resulting state as JSON\n"
    "       orrery-lab --help\n";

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
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "run") return Run(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "play") {
        return orrery::lab::PlayCommand(argv[2], std::cout, std::cerr);
    }
    std::cerr << kUsage;
    return 2;
}
