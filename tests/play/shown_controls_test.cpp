// The controls the page lists for a screen reader: what the screen offers, named by its
// caption, the dock's items with their keys, and a press that does what a click does.
#include "play/shown_controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/platform_rules.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

// Joins label and key into one string, such as "Mercury [1]", or "Menu" alone when the key is
// empty, so a single comparison covers names, keys and order.
std::vector<std::string> Labels(const std::vector<ShownControl>& controls) {
    std::vector<std::string> labels;
    for (const ShownControl& c : controls)
        labels.push_back(c.label + (c.key.empty() ? "" : " [" + c.key + "]"));
    return labels;
}

// Returns a pointer into the caller's vector, the first match if labels repeat, or null. It is
// good only until that vector is reassigned or destroyed, so never pass a temporary.
const ShownControl* Find(const std::vector<ShownControl>& controls, const std::string& label) {
    for (const ShownControl& c : controls)
        if (c.label == label) return &c;
    return nullptr;
}

TEST(ShownControls, PlaceModeListsTheButtonsThenTheDockWithTheKeysThatPickIt) {
    ScriptedPlay play(Script("webgl", 3, {}));
    play.Run();
    const std::vector<std::string> expected = {
        "Cam Mode",          "Faster",           "Slower",     "Menu",        "Save System",
        "Orbit: On",         "Mercury [1]",      "Venus [2]",  "Earth [3]",   "Mars [4]",
        "Jupiter [5]",       "Saturn [6]",       "Uranus [7]", "Neptune [8]", "Star [9]",
        "Asteroid belt [0]", "Star cluster [-]",
    };
    // The order counts too: six buttons without keys, then eleven dock items keyed 1 to 9, 0 and
    // -.
    EXPECT_EQ(Labels(ShownControls(play.world())), expected);
}

TEST(ShownControls, ACamModePressHidesTheDockAndRenamesItsButton) {
    ScriptedPlay play(Script("webgl", 3, {}));
    play.Run();
    std::vector<ShownControl> controls = ShownControls(play.world());
    const ShownControl* mode = Find(controls, "Cam Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(Press(*mode));
    // The press needs frames to take effect, and the list is a snapshot, so it is taken again
    // afterwards.
    play.Frames(2);
    // Reassigning the vector ends the life of what mode points at; don't use mode past here.
    controls = ShownControls(play.world());
    EXPECT_NE(Find(controls, "Place Mode"), nullptr) << ControlsText(controls);
    EXPECT_EQ(Find(controls, "Earth"), nullptr) << "the dock is put away in Cam Mode";
    // With no button behind the entry there is nothing to press, so Press answers false even
    // though the key is filled in.
    EXPECT_FALSE(Press({"Earth", Ref<Button>(), "3"})) << "a dock item is picked by its key";
}

TEST(ShownControls, TheMenuIsListedAndItsStartPressedAsAClickWould) {
    Json script = Script("webgl", 3, {});
    // Set before ScriptedPlay is built from the script, so the play opens on the menu instead of
    // the play scene.
    script["scene"] = PlatformNamed("webgl").introScene;
    ScriptedPlay play(script);
    play.Run();
    std::vector<ShownControl> controls = ShownControls(play.world());
    const ShownControl* start = Find(controls, "Start");
    ASSERT_NE(start, nullptr) << ControlsText(controls);
    // An entry without a key gives two fields, with no trailing tab.
    EXPECT_EQ(ControlsText({*start}), "button\tStart\n");
    EXPECT_TRUE(Press(*start));
    play.Frames(2);
    EXPECT_EQ(play.world().activeScene(), PlatformNamed("webgl").playScene);
}

TEST(ShownControls, ALineATabSeparatedForThePage) {
    // Neither entry has a button, yet both have a key: they are written as dock lines with the key
    // as a third field.
    std::vector<ShownControl> controls = {{"Earth", Ref<Button>(), "3"},
                                          {"Star cluster", Ref<Button>(), "-"}};
    EXPECT_EQ(ControlsText(controls), "dock\tEarth\t3\ndock\tStar cluster\t-\n");
}

}  // namespace
}  // namespace orrery::testing
