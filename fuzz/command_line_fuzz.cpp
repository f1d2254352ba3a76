// The lab's command line: the input is the arguments, one a line. Everything runs in a scratch
// folder with the player's folders in it too, and standard input reads as empty, so that no
// argument reaches a file outside it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/lab/lab_main.hpp"
#include "fuzz_promise.hpp"
#include "platform/services.hpp"
#include "play/reset_game.hpp"

namespace {

constexpr std::size_t kMostArguments = 8;

std::vector<std::string> Arguments(const std::string& text) {
    std::vector<std::string> args;
    std::istringstream lines(text);
    std::string line;
    while (args.size() < kMostArguments && std::getline(lines, line))
        args.push_back(line);
    return args;
}

// Paths stay inside the scratch folder: nothing absolute, nothing that climbs out.
bool StaysInside(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg.find('/') != std::string::npos || arg.find('\0') != std::string::npos) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string scratch = orrery::fuzz::ScratchFolder();
    if (::chdir(scratch.c_str()) != 0) std::abort();
    ::setenv("HOME", scratch.c_str(), 1);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DOCUMENTS_DIR");
    int empty = ::open("/dev/null", O_RDONLY);
    if (empty < 0 || ::dup2(empty, STDIN_FILENO) < 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orrery;
    std::vector<std::string> args = Arguments(fuzz::Text(data, size));
    if (!StaysInside(args)) return -1;
    // A soak plays a million frames unless told fewer: too long for one input.
    if (!args.empty() && args[0] == "soak") return -1;
    ResetGame();
    std::vector<std::string> words = {"orrery-lab"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    int status = lab::LabMain(static_cast<int>(words.size()), argv.data(), out, err);
    fuzz::Answer answer{status, out.str(), err.str()};
    // --help anywhere may be answered with the usage text, wherever the command stands.
    bool help = std::find(args.begin(), args.end(), "--help") != args.end();
    bool stats = !args.empty() && args[0] == "stats";
    if (help || stats || (!args.empty() && args[0] == "settings")) {
        // Text, not JSON. Stats of several databases names each unread one in a line of its
        // own, with status 1 when some could be read and 2 when none could.
        bool several = std::count(args.begin(), args.end(), "--db") > 1;
        if (stats && several && (status == 1 || status == 2) && !answer.err.empty()) return 0;
        fuzz::ExpectPromise(answer, [](const std::string& text) { return !text.empty(); });
    } else {
        fuzz::ExpectJsonPromise(answer);
    }
    return 0;
}
