// orrery-lab: the game's headless tool.
#include <exception>
#include <iostream>
#include <string_view>

#include "app/lab/json_reader.hpp"
#include "app/lab/lab_main.hpp"
#include "app/version.hpp"
#include "platform/build_target.hpp"
#include "platform/task_runner.hpp"
#ifdef ORRERY_LAB_SHOT
#include "app/lab/shot_command.hpp"
#endif

int main(int argc, char** argv) {
#ifdef ORRERY_LAB_SHOT
    orrery::lab::CommandFunction shot = orrery::lab::ShotCommand;
#else
    orrery::lab::CommandFunction shot = nullptr;
#endif
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "orrery-lab " << orrery::kVersion << " (commit " << orrery::kCommit << ")";
        // The web builds say which of the two runs, as the page does.
        if (orrery::kWebThreads)
            std::cout << ", WebAssembly with threads: " << orrery::TaskRunner::HardwareThreads()
                      << " processors";
        else if (orrery::kWebBuild)
            std::cout << ", WebAssembly on one thread";
        std::cout << '\n';
        return std::cout.flush() ? 0 : 1;
    }
    // Whatever escapes still ends in one line and status 2, and the scratch folder goes.
    try {
        return orrery::lab::LabMain(argc, argv, std::cout, std::cerr, shot);
    } catch (const std::exception& error) {
        std::cerr << "orrery-lab: " << orrery::lab::OneLine(error.what()) << '\n';
    }
    return 2;
}
