// The play scene tells what happens: as captions and log lines only when asked for, and to the
// page's listener whenever one is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulation/display_options.hpp"
#include "support/play_fixture.hpp"

namespace orrery {
namespace {

using testing::PlayScene;

// Only a whole line equal to the text counts; a log line that merely contains it does not match.
bool Logged(const std::string& line) {
    const std::vector<std::string>& lines = Log::Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The reference points at the component held by the scene's own object, so it is good only while
// the scene lives.
const Planet& DockRecord(PlayScene& scene, const char* title) {
    SceneObject* item = scene.world->Find(title);
    EXPECT_NE(item, nullptr) << title;
    return *item->GetComponent<Planet>();
}

// Somewhat more than a second of frames at 60 a second.
void RunASecond(PlayScene& scene) {
    scene.world->RunFrames(66);
}

TEST(PlayNews, CaptionsShowAndLogWhatIsPlacedAndGoAfterAWhile) {
    DisplayOptions::captions = true;
    PlayScene scene;
    scene.Begin();
    // Cleared after Begin, so a line logged while the scene started cannot satisfy the check
    // below.
    Log::Clear();
    // No frame runs between the two placements, and they are told as one joined line instead of
    // two.
    scene.game->AddPlanet(Vector3(4, 2, 0), DockRecord(scene, "Earth"));
    scene.game->AddBelt(6, 0);
    RunASecond(scene);
    ASSERT_TRUE(scene.game->captionText);
    EXPECT_TRUE(scene.game->captionText->gameObject().activeInHierarchy());
    EXPECT_TRUE(scene.game->caption->activeSelf());
    EXPECT_EQ(scene.game->captionText->text, "Earth and asteroid belt placed");
    EXPECT_TRUE(Logged("Earth and asteroid belt placed"));
    // These 360 frames come on top of the first 66, so the caption must be gone about 7.1 seconds
    // after the placements.
    scene.world->RunFrames(6 * 60);
    EXPECT_FALSE(scene.game->caption->activeSelf());
}

TEST(PlayNews, AMergeIntoTheSunIsToldWithItsNames) {
    DisplayOptions::captions = true;
    PlayScene scene;
    scene.SetSun({.mass = 333000, .scale = 1, .isStar = true, .title = "Sun"});
    scene.Begin();
    scene.AddPlanet({.x = 0.01f, .mass = 317.8f, .scale = 0.4f, .title = "Jupiter"});
    scene.Settle();
    RunASecond(scene);
    EXPECT_EQ(scene.game->planets.size(), 1u);
    EXPECT_TRUE(Logged("Jupiter merged into the Sun"));
}

TEST(PlayNews, AStarPushedPastItsLastClassIsToldToCollapseAfterItsMerge) {
    DisplayOptions::captions = true;
    PlayScene scene;
    // The star starts at 13319000 and the planet carries 5000, so it is the small merge that tips
    // the star over, not its starting mass.
    scene.SetSun({.mass = 13319000, .scale = 1, .isStar = true, .title = "Sun"});
    scene.Begin();
    scene.AddPlanet({.x = 0.01f, .mass = 5000, .scale = 0.4f, .title = "Jupiter"});
    scene.Settle();
    RunASecond(scene);
    EXPECT_TRUE(Logged("Jupiter merged into the Sun"));
    // Both halves matter: after 66 frames the merge is told and the collapse is not, and after 132
    // both are. Telling them together would fail here.
    EXPECT_FALSE(Logged("The star collapsed into a black hole")) << "a second after the merge";
    RunASecond(scene);
    EXPECT_TRUE(Logged("The star collapsed into a black hole"));
}

TEST(PlayNews, WithoutCaptionsNothingIsShownOrLoggedButTheListenerHearsIt) {
    std::vector<std::string> heard;
    // The listener holds heard by reference. Since heard is declared before the scene, it is
    // destroyed after it, and a line told during the scene's teardown still has somewhere to go.
    Announcer::onLine = [&heard](const std::string& line) { heard.push_back(line); };
    PlayScene scene;
    scene.Begin();
    EXPECT_EQ(scene.world->Find("Caption"), nullptr);
    Log::Clear();
    scene.game->AddComet(Vector3(5, 5, 0), 1, 0);
    RunASecond(scene);
    // Comparing the whole vector also fails on a repeated line or on any other news told since
    // Begin.
    EXPECT_EQ(heard, std::vector<std::string>{"Comet launched"});
    EXPECT_FALSE(Logged("Comet launched"));
}

}  // namespace
}  // namespace orrery
