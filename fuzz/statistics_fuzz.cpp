// The statistics reader of `orrery-lab stats`, on any bytes in the database file.
#include <sstream>

#include "app/lab/stats_command.hpp"
#include "fuzz_promise.hpp"
#include "platform/services.hpp"
#include "play/reset_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orrery;
    ResetGame();
    std::string path = fuzz::ScratchFolder() + "/OVData.db";
    fuzz::WriteFile(path, data, size);
    for (bool json : {true, false}) {
        std::vector<std::string> args = {"--db", path};
        if (json) args.insert(args.begin(), "--json");
        std::ostringstream out, err;
        int status = lab::StatsCommand(args, out, err);
        fuzz::Answer answer{status, out.str(), err.str()};
        if (json) {
            fuzz::ExpectJsonPromise(answer);
        } else {
            fuzz::ExpectPromise(answer, [](const std::string& text) { return !text.empty(); });
        }
    }
    return 0;
}
