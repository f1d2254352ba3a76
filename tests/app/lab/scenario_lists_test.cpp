// A scenario's asteroid and comet lists, and the bodies of its addAsteroids steps, are read one
// element at a time as the text is parsed; the run is the same as before, a repeated key keeps
// the last value, and a refusal names the same field with the same words.
#include <gtest/gtest.h>

#include <string>

#include "app/lab/run_command.hpp"
#include "support/lab_outcome.hpp"

namespace orrery::lab {
namespace {

using testing::CaptureLab;

TEST(ScenarioLists, ListsReadAsTheyArriveRunAsTheSameScenario) {
    struct Case {
        const char* scenario;
        const char* sameAs;
    };
    const Case cases[] = {
        {R"({"steps": [{"bodies": [{"x": 3, "y": 1}, {"x": -4}], "do": "addAsteroids"},
                       {"do": "run", "frames": 3}]})",
         R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 3, "y": 1}, {"x": -4}]},
                       {"do": "run", "frames": 3}]})"},
        {R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 1e30}]}],
             "steps": [{"do": "run", "frames": 2}]})",
         R"({"steps": [{"do": "run", "frames": 2}]})"},
        {R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 9}], "bodies": [{"x": 4, "y": 1}]},
                       {"do": "run", "frames": 2}]})",
         R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 4, "y": 1}]},
                       {"do": "run", "frames": 2}]})"},
        {R"({"asteroids": [{"x": 1e30}, 3], "comets": [{"x": 6, "vy": 2}],
             "asteroids": [{"x": 5, "y": 2}], "steps": [{"do": "run", "frames": 2}]})",
         R"({"asteroids": [{"x": 5, "y": 2}], "comets": [{"x": 6, "vy": 2}],
             "steps": [{"do": "run", "frames": 2}]})"},
    };
    for (const Case& c : cases) {
        testing::LabOutcome run = CaptureLab(RunScenario, c.scenario);
        testing::LabOutcome same = CaptureLab(RunScenario, c.sameAs);
        EXPECT_EQ(run.status, 0) << c.scenario << " -> " << run.err;
        EXPECT_EQ(same.status, 0) << c.sameAs << " -> " << same.err;
        EXPECT_EQ(run.out, same.out) << c.scenario;
    }
}

TEST(ScenarioLists, RefusalsNameTheFieldAsBefore) {
    struct Case {
        const char* scenario;
        const char* line;
    };
    const Case cases[] = {
        {R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 1}, {"w": 2}]}]})",
         "steps[0].bodies[1]: unknown field \"w\""},
        {R"({"steps": [{"do": "run", "frames": 1}, {"do": "addAsteroids", "bodies": [{"x": 1}, 2]}]})",
         "steps[1].bodies[1]: expected an object"},
        {R"({"steps": [{"do": "addComet", "bodies": [{"x": 1}]}]})",
         "steps[0]: unknown field \"bodies\""},
        {R"({"steps": [{"do": "addAsteroids", "bodies": {"x": 1}}]})",
         "steps[0].bodies: expected an array"},
        // What comes first in the reading is refused first, wherever it stands in the text.
        {R"({"steps": [{"do": "addAsteroids", "bodies": [{"x": 1e30}]}], "planets": [{"x": 1e30}]})",
         "planets[0].x: expected a number from -1e+06 to 1e+06"},
        {R"({"asteroids": [{"x": 1e30}], "stpes": []})", "unknown field \"stpes\""},
        {R"({"comets": [{"vx": 1e30}], "asteroids": [{"q": 1}]})",
         "asteroids[0]: unknown field \"q\""},
        {R"({"asteroids": [{"x": 1e30}], "steps": [)",
         "not JSON: [json.exception.parse_error.101] parse error at line 1, column 40: syntax "
         "error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        testing::LabOutcome o = CaptureLab(RunScenario, c.scenario);
        EXPECT_EQ(o.status, 2) << c.scenario;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, std::string("orrery-lab run: ") + c.line + "\n") << c.scenario;
    }
}

}  // namespace
}  // namespace orrery::lab
