// The web build's placing of points four at a time (WebAssembly's SIMD) against one at a
// time, on the native tests' cases: prints what it compared, or the first difference and
// fails. Run under node by point_placing.test.mjs.
#include <cstdio>
#include <string>

#include "platform/sdl/point_placing_cases.hpp"

int main() {
    using namespace orrery::placing_cases;
    for (const Run& run : Runs()) {
        std::size_t kept = 0, total = 0;
        for (std::size_t begin = 0; begin < 4; ++begin) {
            for (std::size_t cut = 0; cut < 4; ++cut) {
                std::size_t placed = 0, end = run.points.size() - cut;
                std::string difference = Difference(run.points, begin, end, run.screen, placed);
                if (!difference.empty()) {
                    std::printf("%s: %s\n", run.name.c_str(), difference.c_str());
                    return 1;
                }
                kept += placed, total += end - begin;
            }
        }
        std::printf("%s: %zu of %zu points placed, the same four at a time\n", run.name.c_str(),
                    kept, total);
    }
    return 0;
}
