// The scenario reader and runner of `orrery-lab run`, on any text.
#include <sstream>

#include "app/lab/run_command.hpp"
#include "fuzz_promise.hpp"
#include "platform/application.hpp"
#include "platform/services.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orrery;
    std::string text = fuzz::Text(data, size);
    // Long runs are the limits' business, tested on their own; here they would only time out.
    if (fuzz::AsksForManyFrames(text, 3000)) return -1;
    ResetServices();
    Application::UseDataDir(fuzz::ScratchFolder());
    std::ostringstream out, err;
    int status = lab::RunScenario(text, out, err);
    fuzz::ExpectJsonPromise({status, out.str(), err.str()});
    return 0;
}
