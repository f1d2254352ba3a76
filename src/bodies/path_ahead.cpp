#include "bodies/path_ahead.hpp"

#include "platform/float_functions.hpp"

namespace orrery {

std::vector<Vector3> LineOf(OrbitAhead ahead) {
    std::vector<Vector3> points = std::move(ahead.points);
    if (!ahead.merges || points.empty()) return points;
    const Vector3 end = points.back();
    constexpr int segments = PathAhead::kMergeRingSegments;
    for (int k = 0; k <= segments; ++k) {
        float radians = 360.0f * kDeg2Rad * static_cast<float>(k) / segments;
        points.push_back(end + Vector3(PathAhead::kMergeRingRadius * Sin(radians),
                                       PathAhead::kMergeRingRadius * Cos(radians), 0));
    }
    return points;
}

void PathAhead::Next(Line& line, const Seed& seed) {
    // The first path of a drag is shown at once, so that it never starts with no line.
    const bool first = !inFlight_ && line.points.empty();
    // A path that takes longer than a frame (a system of some hundred planets) never holds
    // the frame up: the line stays as it is, exact for the frame it was seeded in, until the
    // path is done.
    if (!first && job_.Busy()) return;
    Finish(line);
    if (!seed(runner_)) {
        line.points.clear();
        return;
    }
    inFlight_ = true;
    job_.Start([this] { result_ = runner_.Run(kCycles); });
    if (first || !job_.threaded()) Finish(line);
}

void PathAhead::Finish(Line& line) {
    job_.Wait();
    if (inFlight_) Show(line);
}

void PathAhead::Now(Line& line, const Seed& seed) {
    job_.Wait();
    inFlight_ = false;
    line.points.clear();
    Next(line, seed);
}

void PathAhead::Show(Line& line) {
    inFlight_ = false;
    line.points = LineOf(std::move(result_));
    result_ = {};
}

void PathAhead::Drop() {
    inFlight_ = false;
}

}  // namespace orrery
