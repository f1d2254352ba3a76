// The play scene's hints go with the mode they teach and keep to the screen's edges, and the
// layout follows whatever size the screen takes next, even one pixel or a turn mid-drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.hpp"
#include "scenes/interface_report.hpp"
#include "scenes/scenes.hpp"
#include "support/interface_rules.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

Json ScreenScript(const char* build, int frames, int width, int height, float ratio,
                  const std::vector<Json>& events = {}) {
    Json script = Script(build, frames, events);
    script["screen"] = {width, height};
    script["pixelRatio"] = ratio;
    return script;
}

bool IsShown(ScriptedPlay& play, const std::string& name) {
    LayOutInterface(play.world());
    return Named(ShownInterface(play.world()), name) != nullptr;
}

TEST(PlayHints, PlacingHintsHideInCamModeAndComeBackWhileTheCameraHintStays) {
    for (const char* build : {"pc", "webgl", "mobile"}) {
        SCOPED_TRACE(build);
        ScriptedPlay play(ScreenScript(build, 2, 1280, 720, 1));
        play.Run();
        ASSERT_TRUE(IsShown(play, "Drag Hint"));
        ASSERT_TRUE(IsShown(play, "Pinch Hint"));
        play.game().SwapMode();
        play.Frames(1);
        EXPECT_FALSE(IsShown(play, "Drag Hint"));
        EXPECT_FALSE(IsShown(play, "Drag Hint Text"));
        EXPECT_TRUE(IsShown(play, "Pinch Hint")) << "the camera's hint teaches in Cam Mode too";
        play.game().SwapMode();
        play.Frames(1);
        EXPECT_TRUE(IsShown(play, "Drag Hint"));
        EXPECT_TRUE(IsShown(play, "Pinch Hint"));
    }
}

// A hint's panel lies in the outer two fifths of the screen's height, above or below the
// middle where the play goes on.
TEST(PlayHints, HintPanelsKeepToTheTopOrBottomAtEverySize) {
    struct Size {
        int width, height;
        float ratio;
    };
    for (Size s : {Size{1280, 720, 1}, Size{1920, 1080, 1}, Size{640, 480, 1}, Size{1024, 768, 2},
                   Size{844, 390, 3}, Size{390, 844, 3}, Size{405, 720, 1}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ScriptedPlay play(ScreenScript("mobile", 2, static_cast<int>(s.width * s.ratio),
                                       static_cast<int>(s.height * s.ratio), s.ratio));
        play.Run();
        LayOutInterface(play.world());
        auto h = static_cast<float>(Screen::height);
        int hints = 0;
        for (const ShownElement& e : ShownInterface(play.world())) {
            if (e.kind != "panel" || e.name.find("Hint") == std::string::npos) continue;
            ++hints;
            bool low = e.rect.y + e.rect.height <= 0.4f * h;
            bool high = e.rect.y >= 0.6f * h;
            EXPECT_TRUE(low || high) << e.name << " crosses the middle: " << Describe(e.rect);
        }
        EXPECT_EQ(hints, 2) << "the drag hint and the pinch hint";
    }
}

TEST(PlayFaults, AScreenSqueezedToOnePixelAndBackLaysOutForTheNextSize) {
    ScriptedPlay play(
        ScreenScript("mobile", 6, 1280, 720, 3, {Resize(1, 1, 1), Resize(3, 1170, 2532)}));
    play.Run();
    std::vector<ShownElement> shown = ShownInterface(play.world());
    EXPECT_NE(Named(shown, "Drag Hint"), nullptr);
    EXPECT_TRUE(BrokenRules(shown).empty()) << Joined(BrokenRules(shown));
    EXPECT_EQ(play.game().numPlanets, 1);
}

// The phone turns while a finger drags Earth from the dock; the drop still makes a planet,
// and the interface is laid out for the upright screen.
TEST(PlayFaults, AScreenTurnedDuringADragKeepsTheDragAndLaysOutAfresh) {
    ScriptedPlay probe(ScreenScript("mobile", 1, 2532, 1170, 3));
    probe.Run();
    Vector2 from = probe.ScreenOfItem("Earth");
    std::vector<Json> events{TouchAt(1, 0, "began", from.x, from.y),
                             TouchAt(2, 0, "moved", from.x, from.y + 300),
                             Resize(3, 1170, 2532),
                             TouchAt(3, 0, "moved", 585, 1700),
                             TouchAt(4, 0, "moved", 600, 1800),
                             TouchAt(5, 0, "ended", 600, 1800)};
    ScriptedPlay play(ScreenScript("mobile", 8, 2532, 1170, 3, events));
    play.Run();
    EXPECT_EQ(play.game().numPlanets, 2) << "Earth was dropped into space";
    std::vector<ShownElement> shown = ShownInterface(play.world());
    EXPECT_TRUE(BrokenRules(shown).empty()) << Joined(BrokenRules(shown));
    const ShownElement* earth = Named(shown, "Earth");
    ASSERT_NE(earth, nullptr);
    EXPECT_LT(earth->rect.y + earth->rect.height, 0.2f * 2532) << "back in the upright dock";
}

}  // namespace
}  // namespace orrery::testing
