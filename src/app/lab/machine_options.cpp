#include "app/lab/machine_options.hpp"

#include <charconv>
#include <string_view>

#include "platform/build_target.hpp"
#include "platform/task_runner.hpp"
#include "simulation/nbody_kernel.hpp"

namespace orrery::lab {

namespace {

constexpr int kMostThreads = 1024;

std::string ApplyIsa(std::string_view value) {
    std::optional<Isa> isa = ParseIsa(value);
    if (!isa)
        return "--isa takes scalar, sse, avx2, avx512 or simd128, not \"" + std::string(value) +
               "\"";
    if (!ForceIsa(*isa)) return "--isa " + std::string(value) + ": this processor cannot run it";
    return {};
}

std::string ApplyThreads(std::string_view value) {
    int threads = 0;
    auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), threads);
    if (status != std::errc() || end != value.data() + value.size() || threads < 1 ||
        threads > kMostThreads) {
        return "--threads takes a whole number from 1 to " + std::to_string(kMostThreads) +
               ", not \"" + std::string(value) + "\"";
    }
    // A WebAssembly build without threads cannot start a worker.
    if (kSingleThreadBuild && threads > 1) {
        return "--threads " + std::string(value) + ": this build runs on one thread";
    }
    // The threads build's workers are made at its start, one per processor.
    if (kWebThreads && threads > TaskRunner::HardwareThreads()) {
        return "--threads " + std::string(value) + ": this build runs at most " +
               std::to_string(TaskRunner::HardwareThreads()) + " threads";
    }
    SetWorkerThreads(threads);
    return {};
}

}  // namespace

MachineOptions::MachineOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option != "--isa" && option != "--threads") {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= argc) {
            if (error_.empty()) error_ = std::string(option) + " needs a value";
            continue;
        }
        std::string_view value = argv[++i];
        std::string problem = option == "--isa" ? ApplyIsa(value) : ApplyThreads(value);
        if (error_.empty()) error_ = problem;
    }
    argc = kept;
    argv[argc] = nullptr;
}

}  // namespace orrery::lab
