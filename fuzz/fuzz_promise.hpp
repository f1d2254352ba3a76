#pragma once
// What every fuzz target checks of a lab command: status 0 with the result on standard output
// and nothing on standard error, or status 2 with nothing on standard output and exactly one
// line on standard error. Anything else stops the fuzzer with the case that broke it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/application.hpp"
#include "platform/services.hpp"
#include "play/reset_game.hpp"

namespace orrery::fuzz {

struct Answer {
    int status;
    std::string out, err;
};

[[noreturn]] inline void Broken(const char* promise, const Answer& a) {
    std::fprintf(stderr, "broken promise: %s\nstatus %d\nout: %.2000s\nerr: %.2000s\n", promise,
                 a.status, a.out.c_str(), a.err.c_str());
    std::abort();
}

inline bool OneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

inline bool IsJson(const std::string& text) {
    return nlohmann::json::accept(text);
}

// Status 0 with output that passes isGood, or status 2 with one line.
template <class Check>
void ExpectPromise(const Answer& a, Check isGood) {
    if (a.status == 0) {
        if (!a.err.empty()) Broken("status 0 with something on standard error", a);
        if (!isGood(a.out)) Broken("status 0 without the result on standard output", a);
        return;
    }
    if (a.status != 2) Broken("a status other than 0 and 2", a);
    if (!a.out.empty()) Broken("status 2 with something on standard output", a);
    if (!OneLine(a.err)) Broken("status 2 without exactly one line on standard error", a);
}

inline void ExpectJsonPromise(const Answer& a) {
    ExpectPromise(a, IsJson);
}

// True when the script would run more than most integration cycles: every "frames" together
// (or the latest "frame" of an event) times "cyclesPerDraw". Such runs are the lab's limits'
// business, tested on their own; under a fuzzer they would only time out.
bool AsksForManyFrames(const std::string& text, double most);

// A scratch folder of the target's own for the whole fuzzing run, and the game's folders in it.
std::string ScratchFolder();

// Replaces the file at path with the bytes, making its folder when missing.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs a lab command that reads one text (a scenario or a play script) from a clean start in
// the scratch folder and checks its JSON promise; long runs are skipped, as above.
template <class Command>
int CheckTextCommand(const std::uint8_t* data, std::size_t size, Command command) {
    std::string text = Text(data, size);
    if (AsksForManyFrames(text, 3000)) return -1;
    ResetGame();
    Application::UseDataDir(ScratchFolder());
    std::ostringstream out, err;
    int status = command(text, out, err);
    ExpectJsonPromise({status, out.str(), err.str()});
    return 0;
}

}  // namespace orrery::fuzz
