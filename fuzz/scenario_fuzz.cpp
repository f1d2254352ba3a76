// The scenario reader and runner of `orrery-lab run`, on any text.
#include "app/lab/run_command.hpp"
#include "fuzz_promise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text form: RunScenario also reads from a source.
    int (*run)(std::string, std::ostream&, std::ostream&) = orrery::lab::RunScenario;
    return orrery::fuzz::CheckTextCommand(data, size, run);
}
