// The play-script reader and runner of `orrery-lab play`, on any text.
#include "app/lab/play_command.hpp"
#include "fuzz_promise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orrery::fuzz::CheckTextCommand(data, size, orrery::lab::PlayScenario);
}
