#include <gtest/gtest.h>

#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

// The centres of the buttons on a 1280 x 720 screen.
constexpr Vector2 kModeButton{1190, 690};
constexpr Vector2 kDeltaPlus{1190, 638};
constexpr Vector2 kDeltaMinus{1190, 586};
constexpr Vector2 kMenuButton{1190, 534};

std::vector<Json> Tap(int frame, Vector2 at, int id = 0) {
    return {TouchAt(frame, id, "began", at.x, at.y), TouchAt(frame + 1, id, "ended", at.x, at.y)};
}

TEST(ModeControls, TheModeButtonSwapsModesAndTheSecondPressResetsTheCamera) {
    std::vector<Json> events = Join({Tap(0, kModeButton),
                                     {Wheel(3, 1)},
                                     {TouchAt(4, 0, "began", 600, 300)},
                                     {TouchAt(5, 0, "moved", 640, 330)},
                                     {TouchAt(6, 0, "ended", 640, 330)}});
    ScriptedPlay inCamera(Script("mobile", 7, events));
    inCamera.Run();
    EXPECT_TRUE(GameScript::camMode);
    EXPECT_FALSE(inCamera.world().Find("Dock"));
    EXPECT_TRUE(inCamera.world().Find("Camera Mode"));
    EXPECT_EQ(inCamera.game().camPlaceButtonText->text, "Place Mode");
    EXPECT_FLOAT_EQ(inCamera.CameraTransform().localPosition.z, -13.5f);
    EXPECT_NE(inCamera.Holder().localRotation, Identity());

    for (const Json& e : Tap(7, kModeButton))
        events.push_back(e);
    ScriptedPlay back(Script("mobile", 9, events));
    back.Run();
    EXPECT_FALSE(GameScript::camMode);
    EXPECT_TRUE(back.world().Find("Dock"));
    EXPECT_FALSE(back.world().Find("Camera Mode"));
    EXPECT_EQ(back.game().camPlaceButtonText->text, "Cam Mode");
    EXPECT_EQ(back.CameraTransform().position().z, -15);
    EXPECT_EQ(back.Holder().localRotation, Identity());
    EXPECT_EQ(back.Holder().position(), back.game().camOffset);
    // Presses on the button are not swipes.
    EXPECT_EQ(back.CountLog(":: Started a comet"), 0);
    EXPECT_TRUE(back.game().comets.empty());
}

struct StepCase {
    const char* name;
    std::vector<Json> events;
    float deltaT;
    const char* shown;
};

const StepCase kSteps[] = {
    {"three presses of plus", Join({Tap(0, kDeltaPlus), Tap(2, kDeltaPlus), Tap(4, kDeltaPlus)}),
     -0.16f, "Delta: -0.16"},
    {"minus then plus restores the step exactly", Join({Tap(0, kDeltaMinus), Tap(2, kDeltaPlus)}),
     -0.02f, "Delta: -0.02"},
    {"minus once", Tap(0, kDeltaMinus), -0.01f, "Delta: -0.01"},
    {"calls act as the buttons do",
     {Call(0, "DeltaPlus"), Call(1, "DeltaPlus")},
     -0.08f,
     "Delta: -0.08"},
    {"a touch and a click on one button in one frame press it once",
     Join({{TouchAt(0, 0, "began", kDeltaPlus.x, kDeltaPlus.y),
            {{"frame", 0}, {"mouse", {{"x", kDeltaPlus.x}, {"y", kDeltaPlus.y}, {"down", 0}}}}}}),
     -0.04f, "Delta: -0.04"},
    {"a second finger on the same button in another frame presses it again",
     Join({{TouchAt(0, 0, "began", kDeltaPlus.x, kDeltaPlus.y)},
           {TouchAt(1, 1, "began", kDeltaPlus.x, kDeltaPlus.y)}}),
     -0.08f, "Delta: -0.08"},
};

TEST(ModeControls, TimeStepButtonsDoubleAndHalveTheStepWithoutChangingItsSign) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        ScriptedPlay play(Script("mobile", 8, c.events));
        play.Run();
        EXPECT_FLOAT_EQ(play.game().deltaT, c.deltaT);
        EXPECT_EQ(play.game().deltaText->text, c.shown);
    }
}

TEST(ModeControls, EscapeAndTheMenuButtonLeadToTheIntroSceneOfThePlatform) {
    struct Case {
        const char* platform;
        const char* intro;
    };
    for (Case c : {Case{"mobile", "intro mobile"}, Case{"webgl", "intro web"}, Case{"pc", "intro"},
                   Case{"kiosk", "intro"}}) {
        for (bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(c.platform) + (byKey ? " Escape" : " menu button"));
            std::vector<Json> events =
                byKey ? std::vector<Json>{KeyEvent(1, "Escape")} : Tap(1, kMenuButton);
            // The lab plays only the three builds; any other string is the game's own affair.
            bool build = IsKnownPlatform(c.platform);
            ScriptedPlay play(Script(build ? c.platform : "pc", 3, events));
            Globals::version = c.platform;
            // The scene flow may not know every intro; the play scene only asks for it.
            if (!play.world().HasScene(c.intro)) play.world().RegisterScene(c.intro, [](World&) {});
            play.Run();
            EXPECT_EQ(play.world().activeScene(), c.intro);
        }
    }
}

}  // namespace
}  // namespace orrery::testing
