#pragma once
// How much work the lab takes on. A script past these is refused with one line before
// anything runs, so that no script can hold the machine: the same bounds for run and play.
#include <cstddef>
#include <string>

#include "frontend/system_file.hpp"
#include "platform/math.hpp"

namespace orrery::lab {

struct LabLimits {
    // A script file or standard input: room for the most bodies below, written out in full,
    // and for any system the game saves.
    static constexpr std::size_t kScriptBytes = 192u << 20;
    static_assert(kScriptBytes >= SystemLimits::kFileBytes);
    // Values of a script held at once as it is read: all but the asteroids and comets of its
    // lists, which are read one at a time; counted as the text is parsed, so that a script of
    // countless small values cannot take the memory.
    static constexpr std::size_t kValues = 3000000;
    // Frames of a whole run, every run step together.
    static constexpr long long kFrames = 1000000;
    // Integration cycles of a whole run: frames times cyclesPerDraw.
    static constexpr long long kCycles = 10000000;
    // Bodies at once: planets, asteroids and comets, the starting ones and every one a step adds:
    // a million asteroids, with room for their planets and comets. An asteroid costs the lab
    // well under 200 bytes and a comet under a kilobyte, so no run takes a gigabyte.
    static constexpr long long kBodies = 1100000;
    static_assert(kBodies >=
                  SystemLimits::kPlanets + SystemLimits::kParticles + SystemLimits::kComets);
    // Pulls of a whole run: in every cycle each planet and star pulls every body, so the
    // integration's work is planets times bodies times cycles, bounded as a whole.
    static constexpr long long kPulls = 10000000000LL;
};

// Bodies a belt dropped at (x, y) makes with the view centred at camOffset, as the spawning
// code counts them; in double, so a far drop gives a large count rather than an overflow.
double BeltBodies(Vector2 drop, Vector2 camOffset, float camDiff);
// A whole count as text, however large.
std::string FormatCount(double count);

}  // namespace orrery::lab
