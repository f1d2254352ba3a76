#pragma once
// A path ahead drawn on a line and worked out on a thread of its own while the frame draws:
// each frame shows the path seeded the frame before and seeds the next, so the line is a frame
// old, or a few where a path takes longer than a frame. Where the build has no threads the
// path is worked out and shown at once.
#include <functional>
#include <memory>

#include "bodies/orbit_preview.hpp"
#include "platform/background_job.hpp"
#include "platform/rendering.hpp"

namespace orrery {

class PathAhead {
  public:
    static constexpr int kCycles = 600;
    static constexpr int kMergeRingSegments = 16;
    static constexpr float kMergeRingRadius = 0.25f;

    explicit PathAhead(World& world) : runner_(world) {}

    // `seed` sets the runner up from the live game, or returns false when there is no path.
    using Seed = std::function<bool(OrbitAheadRunner&)>;
    void Next(Line& line, const Seed& seed);
    // Waits for the path in flight and shows it.
    void Finish(Line& line);
    // Works out the path `seed` sets up now and shows it, waiting for it.
    void Now(Line& line, const Seed& seed);
    // Forgets the path in flight, without waiting for it.
    void Drop();

  private:
    void Show(Line& line);

    OrbitAheadRunner runner_;
    OrbitAhead result_;
    bool inFlight_ = false;
    // Last, so that it stops before what its work uses goes.
    BackgroundJob job_;
};

// A component's own path ahead: a copy of the component works out its own.
struct OwnPathAhead {
    std::shared_ptr<PathAhead> path;
    OwnPathAhead() = default;
    OwnPathAhead(const OwnPathAhead&) {}
    OwnPathAhead& operator=(const OwnPathAhead&) { return *this; }
};

// The path as a line: its places, and a small ring where it ends in a merge.
std::vector<Vector3> LineOf(OrbitAhead ahead);

}  // namespace orrery
