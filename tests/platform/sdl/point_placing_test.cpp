// Placing points four at a time writes the same records as one at a time, on the crowd and on
// every edge, whichever lane a point falls in and however short the tail.
#include "platform/sdl/point_placing.hpp"

#include <gtest/gtest.h>

#include "platform/sdl/point_placing_cases.hpp"

namespace orrery {
namespace {

TEST(PointPlacing, FourLanesPlaceWhatOneAtATimeDoesFromEveryLaneAndWithEveryTail) {
    for (const placing_cases::Run& run : placing_cases::Runs()) {
        SCOPED_TRACE(run.name);
        std::size_t kept = 0, total = 0;
        for (std::size_t begin = 0; begin < 4; ++begin) {
            for (std::size_t cut = 0; cut < 4; ++cut) {
                std::size_t placed = 0, end = run.points.size() - cut;
                EXPECT_EQ(placing_cases::Difference(run.points, begin, end, run.screen, placed),
                          "");
                kept += placed, total += end - begin;
            }
        }
        // The cases are worth comparing only where some points are placed and some are not.
        EXPECT_GT(kept, 0u);
        EXPECT_LT(kept, total);
    }
}

}  // namespace
}  // namespace orrery
