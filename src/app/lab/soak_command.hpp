#pragma once
// A long headless run of the play scene under seeded random input, checking the game's own
// books at every frame: the counters match the body lists, no body leaves the real numbers,
// and the process's memory stays flat.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/lab/play_command.hpp"

namespace orrery::lab {

struct SoakOptions {
    long long frames = 1000000;
    std::uint32_t seed = 1;
    std::string platform = "pc";
    // Past this many bodies the run presses Escape, so that frames stay cheap.
    int bodyCap = 3000;
    // Where the play script of a violation goes, and the most frames it may hold: a violation
    // after them leaves none.
    std::string scriptFolder = ".";
    long long scriptFrames = kMaxFrames;
    // Books of a test's own, checked after every frame of play beside the game's.
    std::function<std::optional<std::string>(const GameScript&)> extraCheck;
};

struct SoakResult {
    long long frames = 0;
    long long playFrames = 0;
    long long violations = 0;
    std::optional<std::string> firstViolation;
    std::optional<long long> violationFrame;  // the frame after which it was found
    // The run from its first frame to the first violation's, when a play script holds it:
    // `orrery-lab play` on it meets the same violation in its last frame. No frames otherwise.
    PlayScript script;
    int drops = 0, swipes = 0, cameraMoves = 0, controls = 0, escapes = 0, idleReturns = 0;
    int playEntries = 0;
    // Drops by the dock item's name.
    std::map<std::string, int> dropsOf;
    int mostBodies = 0;
    // Resident memory less the soak's own record of the events it made.
    long long startKiB = 0, peakKiB = 0, endKiB = 0;
    bool memoryChecked = false;
    double seconds = 0;
};

// The first fault in the play scene's books: a counter that differs from its list's length, or
// a body whose place or speed is not a finite number. None when all is well.
std::optional<std::string> CheckPlayBooks(const GameScript& game);

// Plays the options' platform from its first scene. Throws nothing: faults of the game are the
// result's violations.
SoakResult RunSoak(const SoakOptions& options);
std::string SoakReport(const SoakOptions& options, const SoakResult& result);

// Runs the soak and writes its report to out. On a violation it writes the run's play script
// and tells err in two lines what the violation was and where the script went (or why it did
// not), and returns 1; otherwise 0.
int ReportSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);
// The file the play script of a run with these options goes to.
std::string SoakScriptPath(const SoakOptions& options);

// orrery-lab soak [--frames N] [--seed N] [--platform pc|webgl|mobile] [--out DIR]
int SoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orrery::lab
