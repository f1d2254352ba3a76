#pragma once
// Where a body would go: a private copy of the system's planets and stars, seeded as a drop or
// a swipe would seed the body in this frame and run by the game's own cycle, frame by frame as
// the game would run it. Asteroids and comets pull nothing and change no planet, so the copy
// leaves them out and the body's path is still the same bits as the game's.
#include <memory>
#include <vector>

#include "platform/math.hpp"
#include "simulation/game_state.hpp"

namespace orrery {

struct OrbitAhead {
    std::vector<Vector3> points;  // the body's places, one a cycle, from where it starts
    bool merges = false;          // cut where it would touch another body
    bool escapes = false;         // cut where it would leave the play area
};

class OrbitAheadRunner {
  public:
    explicit OrbitAheadRunner(World& world);
    OrbitAheadRunner(const OrbitAheadRunner&) = delete;
    OrbitAheadRunner& operator=(const OrbitAheadRunner&) = delete;
    ~OrbitAheadRunner();

    // Copies the live game on its own thread; each returns false when there is nothing to run.
    // A dock body released at `dropAt` with the values of `record`. A release that the mouse's
    // own handlers make comes before the frame's starts, so the body starts in its first frame
    // (`startsAtOnce`); any other release comes with the frame's routine, a start before the next.
    bool SeedDrop(const GameState& game, Vector3 dropAt, const Planet& record,
                  bool startsAtOnce = false);
    // A body already in the system (never the reference body):
    bool SeedFollowed(const GameState& game, const Planet& followed);
    // A comet launched at `at` with the swipe's vector, as AddComet takes it:
    bool SeedComet(const GameState& game, Vector3 at, float vx, float vy);

    // Runs the seeded copy on whichever one thread calls it; it touches nothing of the game.
    OrbitAhead Run(int cycles);

  private:
    struct Copy;
    std::unique_ptr<Copy> copy_;
};

// The same, seeded and run at once.
OrbitAhead PreviewOrbit(const GameState& game, Vector3 dropAt, const Planet& record, int cycles);
OrbitAhead PreviewFollowed(const GameState& game, const Planet& followed, int cycles);
OrbitAhead PreviewComet(const GameState& game, Vector3 at, float vx, float vy, int cycles);

}  // namespace orrery
