// The interface's rules at every screen the game is made for, in each build and view: every
// element wholly on the screen, none over another but its own button or panel, no text wider
// than its box, fingers' targets at least 44 points, the dock's items on their strip.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/system_saver.hpp"
#include "platform/screen.hpp"
#include "scenes/interface_report.hpp"
#include "scenes/scenes.hpp"
#include "simulation/display_options.hpp"
#include "simulation/platform_rules.hpp"
#include "support/interface_rules.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

struct ScreenCase {
    int width, height;  // points
    float ratio;
};

constexpr ScreenCase kScreens[] = {
    {1280, 720, 1}, {1920, 1080, 1}, {1280, 720, 2}, {640, 480, 1},
    {1024, 768, 2}, {844, 390, 3},   {390, 844, 3},  {405, 720, 1},
};
constexpr const char* kBuilds[] = {"pc", "webgl", "mobile"};

enum class View {
    Menu,
    Credits,
    Systems,
    Placing,
    CameraWithBody,
    IdleWarning,
    SaveLine,
    Caption,
};
const std::map<View, const char*> kViews = {
    {View::Menu, "the menu"},
    {View::Credits, "the credits"},
    {View::Systems, "the systems list"},
    {View::Placing, "play in placing mode"},
    {View::CameraWithBody, "Cam Mode with the body panel"},
    {View::IdleWarning, "the idle warning"},
    {View::SaveLine, "the save line"},
    {View::Caption, "a caption under the save line"},
};

Json ScriptFor(const ScreenCase& s, const char* build, View view) {
    Json script = Script(build, 3, {});
    script["screen"] = {static_cast<int>(s.width * s.ratio), static_cast<int>(s.height * s.ratio)};
    script["pixelRatio"] = s.ratio;
    const Platform& platform = PlatformNamed(build);
    if (view == View::Menu) script["scene"] = platform.introScene;
    if (view == View::Credits) script["scene"] = "credits";
    if (view == View::Systems) script["scene"] = "systems";
    return script;
}

// Puts the play scene into the view as a player would find it.
void Show(ScriptedPlay& play, View view) {
    GameScript& game = play.game();
    if (view == View::CameraWithBody) {
        game.SwapMode();
        game.focus = game.sun;
    } else if (view == View::IdleWarning) {
        game.resetWarn->SetActive(true);
        game.resetText->text = "The simulation will reset in 9 seconds,\ntap anywhere to cancel";
    } else if (view == View::SaveLine || view == View::Caption) {
        auto* saver = play.world().FindAll<SystemSaver>().front();
        saver->savedText->text =
            "Saved to /home/player/Documents/Systems/system_2026-12-23_09-15-03.json";
    }
    if (view == View::Caption) {
        game.captionText->text = "Jupiter, Saturn and the star merged into the Sun";
        SetShown(game.caption, true);
    }
    play.Frames(2);
}

// The element that proves the view is the one meant.
const char* Landmark(View view) {
    switch (view) {
        case View::Menu:
            return "Start Button";
        case View::Credits:
            return "Back Button";
        case View::Systems:
            return "System 0";
        case View::Placing:
            return "Drag Hint";
        case View::CameraWithBody:
            return "Body Panel";
        case View::IdleWarning:
            return "Reset Warning";
        case View::SaveLine:
            return "Saved Text";
        case View::Caption:
            return "Caption Text";
    }
    return "";
}

TEST(InterfaceLayout, EveryViewHoldsTheRulesAtEverySizeInEveryBuild) {
    for (const ScreenCase& s : kScreens) {
        for (const char* build : kBuilds) {
            for (const auto& [view, what] : kViews) {
                SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                             std::to_string(s.ratio) + ", " + build + ", " + what);
                // Captions are asked for before the scene is made, as the game's flag does.
                DisplayOptions::captions = view == View::Caption;
                ScriptedPlay play(ScriptFor(s, build, view));
                play.Run();
                bool inPlay = view != View::Menu && view != View::Credits && view != View::Systems;
                if (inPlay) Show(play, view);
                LayOutInterface(play.world());
                std::vector<ShownElement> shown = ShownInterface(play.world());
                EXPECT_NE(Named(shown, Landmark(view)), nullptr) << Landmark(view) << " not shown";
                EXPECT_TRUE(BrokenRules(shown).empty()) << Joined(BrokenRules(shown));
            }
        }
    }
}

// The rules themselves catch what they are for: a control pushed off the edge, a hint over a
// button, a button too small for a finger.
TEST(InterfaceLayout, TheRulesCatchAnElementOffTheScreenOverAnotherOrTooSmall) {
    ScriptedPlay play(ScriptFor({1280, 720, 1}, "pc", View::Placing));
    play.Run();
    std::vector<ShownElement> shown = ShownInterface(play.world());
    ASSERT_TRUE(BrokenRules(shown).empty()) << Joined(BrokenRules(shown));
    ASSERT_GE(shown.size(), 20u);
    auto faultsWith = [&](const char* name, auto change) {
        std::vector<ShownElement> changed = shown;
        for (ShownElement& e : changed)
            if (e.name == name) change(e);
        return Joined(BrokenRules(changed));
    };
    EXPECT_NE(faultsWith("Mode Button", [](ShownElement& e) { e.rect.x += 200; })
                  .find("Mode Button leaves the screen"),
              std::string::npos);
    const ShownElement& menu = *Named(shown, "Menu Button");
    EXPECT_NE(faultsWith("Drag Hint", [&](ShownElement& e) { e.rect = menu.rect; })
                  .find("overlaps Drag Hint"),
              std::string::npos);
    EXPECT_NE(faultsWith("Save Button", [](ShownElement& e) { e.rect.height = 40; })
                  .find("Save Button is under 44 points"),
              std::string::npos);
}

}  // namespace
}  // namespace orrery::testing
