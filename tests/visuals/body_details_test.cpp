// The focused body's panel: what its lines say for planets, stars of each class and black
// holes, and that it shows only in camera mode with a focus, follows the body on the screen,
// stays within the screen and never takes a pointer.
#include "visuals/body_details.hpp"

#include <gtest/gtest.h>

#include "platform/screen.hpp"
#include "platform/ui.hpp"
#include "support/scripted_play.hpp"

namespace orrery {
namespace {

using testing::ScriptedPlay;

Planet MakeBody(const char* title, bool star, float mass) {
    Planet p;
    p.title = title;
    p.isStar = star;
    p.mass = mass;
    return p;
}

TEST(BodyDetailLines, SayWhatTheBodyIs) {
    Planet sun = MakeBody("Sun", true, 333000);
    struct Case {
        Planet body;
        const char *mass, *starClass, *nextClass;
    };
    Case cases[] = {
        {MakeBody("Earth", false, 1), "Mass: 1 Earth mass", "", ""},
        {MakeBody("Jupiter", false, 317.8f), "Mass: 317.8 Earth masses", "", ""},
        {MakeBody("Mercury", false, 0.055f), "Mass: 0.055 Earth masses", "", ""},
        {MakeBody("Giant", false, 2e7f), "Mass: 20,000,000 Earth masses", "", ""},
        {MakeBody("Star", true, 100000), "Mass: 100,000 Earth masses", "Class 1 of 7",
         "Next class: 166,400 Earth masses more"},
        {MakeBody("Star", true, 333000), "Mass: 333,000 Earth masses", "Class 2 of 7",
         "Next class: 33,300 Earth masses more"},
        {MakeBody("Star", true, 366300), "Mass: 366,300 Earth masses", "Class 3 of 7",
         "Next class: 199,800 Earth masses more"},
        {MakeBody("Star", true, 5e6f), "Mass: 5,000,000 Earth masses", "Class 6 of 7",
         "Collapse: 8,320,000 Earth masses more"},
        {MakeBody("Star", true, 13320000), "Mass: 13,320,000 Earth masses", "Class 7 of 7",
         "Collapses at its next merge"},
    };
    for (Case& c : cases) {
        BodyDetailLines lines = DescribeBody(c.body, sun);
        EXPECT_EQ(lines.title, c.body.title);
        EXPECT_EQ(lines.mass, c.mass);
        EXPECT_EQ(lines.starClass, c.starClass) << c.mass;
        EXPECT_EQ(lines.nextClass, c.nextClass) << c.mass;
    }

    Planet hole = MakeBody("Star", true, 2e7f);
    hole.novad = true;
    BodyDetailLines lines = DescribeBody(hole, sun);
    EXPECT_EQ(lines.starClass, "Black hole");
    EXPECT_EQ(lines.nextClass, "");
}

TEST(BodyDetailLines, SpeedAndDistanceFromTheReferenceBody) {
    Planet sun = MakeBody("Sun", true, 333000);
    sun.x = 1, sun.y = 1;
    Planet earth = MakeBody("Earth", false, 1);
    earth.x = 4, earth.y = 5, earth.vx = -3, earth.vy = 4;
    BodyDetailLines lines = DescribeBody(earth, sun);
    EXPECT_EQ(lines.speed, "Speed: 5");
    EXPECT_EQ(lines.distance, "Distance: 5 from Sun");
    EXPECT_EQ(DescribeBody(sun, sun).distance, "The reference body");
    EXPECT_EQ(DescribeBody(MakeBody("", false, 1), sun).title, "Body");
}

class BodyPanel : public ::testing::Test {
  protected:
    BodyPanel() : play(testing::Script("mobile", 2, {testing::Call(0, "SwapMode")})) {
        play.Run();
        Planet record = MakeBody("Jupiter", false, 317.8f);
        record.scale = 0.4f;
        record.radius = 1.2f;
        play.game().AddPlanet(Vector3(4, 0, 0), record);
        play.Frames(1);
        jupiter = play.game().planets.back();
    }
    // Find skips hidden objects; these are looked for shown or not.
    SceneObject& Named(const char* name) {
        for (SceneObject* object : play.world().Objects()) {
            if (object->name == name) return *object;
        }
        ADD_FAILURE() << "no object " << name;
        return *play.world().Find("Scripts");
    }
    bool Shown(const char* name) { return Named(name).activeInHierarchy(); }
    const Text& Line(const char* name) { return *Named(name).GetComponent<Text>(); }
    const Image& Panel() { return *Named("Body Panel").GetComponent<Image>(); }

    ScriptedPlay play;
    Planet* jupiter = nullptr;
};

TEST_F(BodyPanel, ShowsTheFocusedBodyInCameraModeAndGoesWithTheFocus) {
    EXPECT_FALSE(Shown("Body Panel")) << "no focus yet";
    play.game().focus = &jupiter->gameObject();
    play.Frames(1);
    ASSERT_TRUE(Shown("Body Panel"));
    EXPECT_EQ(Line("Body Title").text, "Jupiter");
    EXPECT_EQ(Line("Body Mass").text, "Mass: 317.8 Earth masses");
    EXPECT_FALSE(Shown("Body Class")) << "a planet has no class";
    EXPECT_TRUE(Shown("Body Speed"));
    EXPECT_EQ(Line("Body Distance").text.rfind("Distance: ", 0), 0u);

    play.game().focus = play.game().sun;
    play.Frames(1);
    EXPECT_EQ(Line("Body Title").text, "Sun");
    EXPECT_TRUE(Shown("Body Class"));
    EXPECT_EQ(Line("Body Distance").text, "The reference body");

    play.game().CallControl("ReleaseFocus");
    play.Frames(1);
    EXPECT_FALSE(Shown("Body Panel"));

    play.game().focus = &jupiter->gameObject();
    play.Frames(1);
    EXPECT_TRUE(Shown("Body Panel"));
    play.game().CallControl("SwapMode");
    play.Frames(1);
    EXPECT_FALSE(Shown("Body Panel")) << "placing mode";
}

TEST_F(BodyPanel, FollowsTheBodyWithinTheScreen) {
    play.game().focus = &jupiter->gameObject();
    for (int frame = 0; frame < 40; ++frame) {
        play.Frames(1);
        Vector2 body = play.ScreenOf(jupiter->gameObject());
        ScreenRect rect = Panel().Rect();
        // Beside the body's drawn disc, not over it.
        float drawn = play.ScreenOf(jupiter->gameObject()).x;
        Vector3 edge = play.world().mainCamera()->WorldToScreenPoint(
            jupiter->transform().position() +
            play.world().mainCamera()->transform().right() * jupiter->radius);
        EXPECT_NEAR(rect.x, drawn + (edge.x - drawn) + 24, 0.01f) << frame;
        EXPECT_GT(edge.x - drawn, 1.0f) << "a planet of scale 0.4 spans some pixels";
        EXPECT_TRUE(rect.Contains({rect.x + 1, body.y})) << frame;
        EXPECT_GE(rect.y, 0);
        EXPECT_LE(rect.y + rect.height, static_cast<float>(Screen::height));
        for (const char* line : {"Body Title", "Body Mass", "Body Speed", "Body Distance"}) {
            ScreenRect r = Line(line).Rect();
            EXPECT_TRUE(rect.Contains({r.x + r.width / 2, r.y + r.height / 2})) << line;
        }
        // The player taps and drags through it as if it were not there.
        EXPECT_FALSE(UI::IsPointerOverElement({rect.x + 10, rect.y + 10}));
    }
}

TEST_F(BodyPanel, NearTheRightEdgeItMovesToTheLeftOfTheBody) {
    play.game().focus = &jupiter->gameObject();
    play.Frames(1);
    Screen::width = 700;
    play.Frames(1);
    Vector2 body = play.ScreenOf(jupiter->gameObject());
    ScreenRect rect = Panel().Rect();
    EXPECT_LE(rect.x + rect.width, 700.0f);
    EXPECT_LT(rect.x + rect.width, body.x);
}

// Held upright, a phone has no room beside the body: the panel goes under it, clear of it.
TEST_F(BodyPanel, OnAScreenTooNarrowForEitherSideItStandsUnderTheBody) {
    play.game().focus = play.game().sun;
    Screen::width = 1170;
    Screen::height = 2532;
    Screen::pixelRatio = 3;
    play.Frames(2);
    Vector2 body = play.ScreenOf(play.game().sun->transform.gameObject());
    ScreenRect rect = Panel().Rect();
    EXPECT_LT(rect.y + rect.height, body.y) << "under the body";
    EXPECT_NEAR(rect.x + rect.width / 2, body.x, 1.0f);
    EXPECT_GE(rect.x, 0);
    EXPECT_LE(rect.x + rect.width, 1170.0f);
}

TEST_F(BodyPanel, GoesWhenTheBodyDoes) {
    play.game().focus = &jupiter->gameObject();
    play.Frames(1);
    ASSERT_TRUE(Shown("Body Panel"));
    play.game().KillPlanet(jupiter);
    play.Frames(1);
    EXPECT_FALSE(Shown("Body Panel"));
}

}  // namespace
}  // namespace orrery
