#include <gtest/gtest.h>

#include <cmath>

#include "bodies/dock_layout.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

// Where a dock item rests on the screen of a fresh play scene.
Vector2 DockPoint(const std::string& item, const char* platform = "mobile") {
    ScriptedPlay probe(Script(platform, 0, {}));
    return probe.ScreenOfItem(item);
}

// The item is dropped where the last move put it; the end of a touch does not move it.
std::vector<Json> TouchDrag(int id, Vector2 from, Vector2 to, int firstFrame = 0) {
    Vector2 half = (from + to) * 0.5f;
    return {TouchAt(firstFrame, id, "began", from.x, from.y),
            TouchAt(firstFrame + 1, id, "moved", half.x, half.y),
            TouchAt(firstFrame + 2, id, "moved", to.x, to.y),
            TouchAt(firstFrame + 3, id, "ended", to.x, to.y)};
}

Vector2 PlanePoint(Vector2 screen) {
    float halfHeight = 15 * std::tan(30 * kDeg2Rad);
    float halfWidth = halfHeight * 1280.0f / 720.0f;
    return {(screen.x / 640 - 1) * halfWidth, (screen.y / 360 - 1) * halfHeight};
}

struct DropCase {
    const char* name;
    const char* platform;
    const char* item;
    Vector2 to;
    bool byMouse;
    bool inCameraMode;
    std::vector<std::string> titles;  // planets after the drop, the sun first
    int asteroids;
    int objectsAdded, starsAdded;
};

const DropCase kDrops[] = {
    {"planet dropped over the play area",
     "mobile",
     "Earth",
     {800, 400},
     false,
     false,
     {"Sun", "Earth"},
     0,
     1,
     0},
    {"star dropped over the play area",
     "mobile",
     "Star",
     {300, 500},
     false,
     false,
     {"Sun", "Star"},
     0,
     0,
     1},
    {"cluster dropped over the play area",
     "mobile",
     "Cluster",
     {300, 500},
     false,
     false,
     {"Sun"},
     30,
     1,
     0},
    {"planet released over the dock", "mobile", "Earth", {900, 50}, false, false, {"Sun"}, 0, 0, 0},
    {"planet dragged by the mouse on the web build",
     "webgl",
     "Jupiter",
     {800, 400},
     true,
     false,
     {"Sun", "Jupiter"},
     0,
     1,
     0},
    {"mouse released over the dock on the web build",
     "webgl",
     "Jupiter",
     {200, 60},
     true,
     false,
     {"Sun"},
     0,
     0,
     0},
    {"mouse drags nothing outside the web build",
     "mobile",
     "Earth",
     {800, 400},
     true,
     false,
     {"Sun"},
     0,
     0,
     0},
    {"dock takes no touches in camera mode",
     "mobile",
     "Earth",
     {800, 400},
     false,
     true,
     {"Sun"},
     0,
     0,
     0},
};

TEST(DockDrag, DropsAddTheItemsBodyOnlyOverThePlayArea) {
    for (const DropCase& c : kDrops) {
        SCOPED_TRACE(c.name);
        Vector2 from = DockPoint(c.item, c.platform);
        std::vector<Json> events;
        if (c.inCameraMode) events.push_back(Call(0, "SwapMode"));
        for (Json& e : c.byMouse ? MouseSwipe(from, c.to, 1, 3) : TouchDrag(0, from, c.to, 1)) {
            events.push_back(e);
        }
        ScriptedPlay play(Script(c.platform, 5, events));
        DragObject& item = play.Item(c.item);
        Vector3 rest = item.transform().localPosition;
        play.Run();
        GameScript& game = play.game();
        std::vector<std::string> titles;
        for (const Planet* p : game.planets)
            titles.push_back(p->title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(game.numRoids, c.asteroids);
        EXPECT_EQ(game.objectsAdded, c.objectsAdded);
        EXPECT_EQ(game.starsAdded, c.starsAdded);
        // Whatever happened, the item is back in its place and no finger holds it.
        EXPECT_EQ(item.transform().localPosition, rest);
        EXPECT_EQ(item.touchId, -1);
        // A drag that began on the dock never launches a comet.
        EXPECT_TRUE(game.comets.empty());
        EXPECT_EQ(play.CountLog(":: Start Ray"), 0);
    }
}

TEST(DockDrag, ADroppedBodyLandsWhereTheDropPointMapsOntoThePlane) {
    Vector2 to{800, 400};
    ScriptedPlay play(Script("mobile", 4, TouchDrag(0, DockPoint("Earth"), to)));
    play.Run();
    ASSERT_EQ(play.game().planets.size(), 2u);
    const Planet& earth = *play.game().planets[1];
    // The dock hangs 10 units in front of the camera and the plane 15, hence the factor 1.5;
    // one integration cycle has moved the body a little since.
    Vector2 expected = PlanePoint(to);
    EXPECT_NEAR(earth.x, expected.x, 0.1f);
    EXPECT_NEAR(earth.y, expected.y, 0.1f);
    EXPECT_EQ(earth.mass, play.Item("Earth").GetComponent<Planet>()->mass);
    EXPECT_TRUE(play.game().dragged);
    EXPECT_FALSE(play.world().Find("Drag Hint"));
    EXPECT_TRUE(play.world().Find("Swipe Hint"));
}

TEST(DockDrag, AHeldItemFollowsItsFingerKeepingItsDepth) {
    Vector2 from = DockPoint("Mars");
    ScriptedPlay play(Script(
        "mobile", 3, {TouchAt(0, 2, "began", from.x, from.y), TouchAt(1, 2, "moved", 700, 500)}));
    DragObject& mars = play.Item("Mars");
    float depth = mars.transform().localPosition.z;
    play.Run();
    EXPECT_EQ(mars.touchId, 2);
    Vector2 shown = play.ScreenOfItem("Mars");
    EXPECT_NEAR(shown.x, 700, 0.05f);
    EXPECT_NEAR(shown.y, 500, 0.05f);
    EXPECT_NEAR(mars.transform().localPosition.z, depth, 1e-4f);
}

// A finger anywhere on an item's slot takes it, corners included; just above the strip it
// takes nothing.
TEST(DockDrag, AFingerAnywhereOnAnItemsSlotTakesIt) {
    ScriptedPlay probe(Script("mobile", 0, {}));
    Vector2 centre = probe.ScreenOfItem("Mars");
    ScreenRect slot;
    auto* layout = probe.world().Find("Dock")->GetComponent<DockLayout>();
    ASSERT_NE(layout, nullptr);
    for (const ScreenRect& r : layout->slots())
        if (r.Contains(centre)) slot = r;
    ASSERT_GT(slot.width, 0);
    struct Case {
        const char* name;
        Vector2 at;
        bool taken;
    };
    const Case cases[] = {
        {"the bottom left corner", {slot.x + 2, slot.y + 2}, true},
        {"the top right corner", {slot.x + slot.width - 2, slot.y + slot.height - 2}, true},
        {"the middle of the top edge", {centre.x, slot.y + slot.height - 2}, true},
        {"just above the strip", {centre.x, slot.y + slot.height + 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlay touched(
            Script("mobile", 2,
                   {TouchAt(0, 4, "began", c.at.x, c.at.y), TouchAt(1, 4, "moved", 700, 500)}));
        touched.Run();
        EXPECT_EQ(touched.Item("Mars").touchId == 4, c.taken);
        ScriptedPlay clicked(
            Script("webgl", 3, {MouseDown(0, c.at.x, c.at.y), MouseAt(1, 700, 500)}));
        clicked.Run();
        // The item keeps its offset from the pointer.
        Vector2 held = Vector2(700, 500) + (centre - c.at);
        EXPECT_EQ(Distance(clicked.ScreenOfItem("Mars"), held) < 1, c.taken);
    }
}

TEST(DockDrag, TwoFingersDragTwoItemsAtOnceEachFollowingItsOwn) {
    std::vector<Json> events = Join({{TouchAt(0, 0, "began", DockPoint("Earth").x, 48),
                                      TouchAt(0, 1, "began", DockPoint("Cluster").x, 48)},
                                     {TouchAt(1, 0, "moved", 800, 400)},
                                     {TouchAt(1, 1, "moved", 300, 500)}});
    ScriptedPlay held(Script("mobile", 2, events));
    held.Run();
    EXPECT_EQ(held.Item("Earth").touchId, 0);
    EXPECT_EQ(held.Item("Cluster").touchId, 1);
    EXPECT_NEAR(held.ScreenOfItem("Earth").x, 800, 0.5f);
    EXPECT_NEAR(held.ScreenOfItem("Cluster").x, 300, 0.5f);

    events.push_back(TouchAt(2, 0, "ended", 800, 400));
    events.push_back(TouchAt(2, 1, "ended", 300, 500));
    ScriptedPlay dropped(Script("mobile", 3, events));
    dropped.Run();
    ASSERT_EQ(dropped.game().planets.size(), 2u);
    EXPECT_EQ(dropped.game().planets[1]->title, "Earth");
    EXPECT_EQ(dropped.game().numRoids, 30);
}

// A touch the system cancels (a notification, a palm) puts the item back as a drop over the dock
// does, and leaves the finger free: its next touch swipes a comet instead of dragging the item.
TEST(DockDrag, ACancelledDragPutsTheItemBackAndFreesTheFinger) {
    Vector2 from = DockPoint("Mars");
    std::vector<Json> cancelled = {TouchAt(0, 4, "began", from.x, from.y),
                                   TouchAt(1, 4, "moved", 700, 500),
                                   TouchAt(2, 4, "cancelled", 700, 500)};
    ScriptedPlay play(Script("mobile", 3, cancelled));
    DragObject& mars = play.Item("Mars");
    Vector3 rest = mars.transform().localPosition;
    play.WithoutGravity().Run();
    EXPECT_EQ(mars.touchId, -1);
    EXPECT_EQ(mars.transform().localPosition, rest);
    EXPECT_LT(mars.transform().localScale.x, mars.startScale);  // growing back
    EXPECT_EQ(play.game().planets.size(), 1u);  // the sun alone: a cancel adds nothing

    std::vector<Json> thenSwipe = cancelled;
    for (const Json& e : Swipe(4, {100, 200}, {400, 200}, 4, 3))
        thenSwipe.push_back(e);
    ScriptedPlay later(Script("mobile", 12, thenSwipe));
    later.WithoutGravity().Run();
    EXPECT_EQ(later.Item("Mars").transform().localPosition, rest);
    EXPECT_EQ(later.game().planets.size(), 1u);
    EXPECT_EQ(later.game().comets.size(), 1u);
}

TEST(DockDrag, AReleasedItemShrinksAtOnceAndGrowsBackInTenEqualSteps) {
    ScriptedPlay play(Script("mobile", 4, TouchDrag(0, DockPoint("Venus"), {900, 50})));
    DragObject& venus = play.Item("Venus");
    play.Run();
    float start = venus.startScale, small = venus.smallScale;
    float step = (start - small) / 10;
    // The grow-back's first step runs as it starts, in the frame of the release.
    std::vector<float> scales{venus.transform().localScale.x};
    for (int frame = 0; frame < 11; ++frame) {
        play.Frames(1);
        scales.push_back(venus.transform().localScale.x);
    }
    for (int k = 1; k <= 10; ++k) {
        EXPECT_FLOAT_EQ(scales[static_cast<std::size_t>(k - 1)],
                        small + step * static_cast<float>(k))
            << "step " << k;
    }
    EXPECT_EQ(scales.back(), scales[9]);
    EXPECT_EQ(venus.curStep, 10);
    EXPECT_EQ(venus.transform().localScale, Vector3(scales.back()));
}

TEST(DockDrag, TheGrowBackWaitsAHundredthOfASecondBetweenSteps) {
    Json script = Script("mobile", 4, TouchDrag(0, DockPoint("Venus"), {900, 50}));
    script["frameTime"] = 0.004;
    ScriptedPlay play(script);
    DragObject& venus = play.Item("Venus");
    play.Run();
    EXPECT_EQ(venus.curStep, 1);
    play.Frames(2);  // 8 ms
    EXPECT_EQ(venus.curStep, 1);
    play.Frames(1);  // 12 ms
    EXPECT_EQ(venus.curStep, 2);
}

TEST(DockDrag, TheBeltShowsTheRingItWouldMakeAndMakesItWhereReleased) {
    Vector2 to{850, 450};
    std::vector<Json> events = TouchDrag(0, DockPoint("Belt"), to);
    Json last = events.back();
    events.pop_back();
    ScriptedPlay held(Script("mobile", 3, events));
    held.Run();
    DragObject& belt = held.Item("Belt");
    ASSERT_TRUE(belt.line);
    const std::vector<Vector3>& points = belt.line->points;
    ASSERT_EQ(points.size(), 51u);
    Vector3 here = belt.transform().position();
    Vector3 centre = held.game().camOffset;
    float r = 1.5f * std::hypot(here.x - centre.x, here.y - centre.y);
    EXPECT_NEAR(points[0].x, centre.x + r * std::sin(20 * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(points[0].y, centre.y + r * std::cos(20 * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(points[50].x, points[0].x, 1e-3f);
    EXPECT_NEAR(points[50].y, points[0].y, 1e-3f);
    for (const Vector3& p : points) {
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), r, 1e-3f);
        EXPECT_EQ(p.z, 0);
    }

    events.push_back(last);
    ScriptedPlay dropped(Script("mobile", 4, events));
    dropped.Run();
    EXPECT_TRUE(dropped.Item("Belt").line->points.empty());
    EXPECT_EQ(dropped.game().numRoids, static_cast<int>(std::lrint(r * 10)));
    for (const Asteroid& a : dropped.game().asteroids) {
        float distance = std::hypot(a.x - centre.x, a.y - centre.y);
        EXPECT_GE(distance, r - r / 15 - 0.1f);
        EXPECT_LE(distance, r + r / 15 + 0.1f);
    }
}

TEST(DockDrag, ANewScreenSizeLaysTheDockOutAgainBeforeItsPlacesAreRecorded) {
    for (bool cameraMode : {false, true}) {
        SCOPED_TRACE(cameraMode ? "in camera mode" : "in placing mode");
        std::vector<Json> events{Resize(1, 720, 1280)};
        if (cameraMode) events.push_back(Call(0, "SwapMode"));
        ScriptedPlay play(Script("mobile", 2, events));
        DragObject& first = play.Item("Mercury");
        Vector3 before = first.startPos;
        play.Run();
        // The view opens up for the tall screen, and the dock follows it.
        Camera* camera = play.game().world().mainCamera();
        EXPECT_GT(camera->fieldOfView, 60);
        float halfWidth = camera->HalfHeightAt(10) * 720.0f / 1280.0f;
        EXPECT_NEAR(first.startPos.x, -halfWidth + halfWidth / 11, 1e-4f);
        EXPECT_NE(first.startPos, before);
        for (const Ref<DockItem>& ref : play.game().dockObjects) {
            auto* item = dynamic_cast<DragObject*>(ref.get());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->startPos, item->transform().localPosition);
            EXPECT_NEAR(play.ScreenOf(item->gameObject()).y, 48, 0.01f);
        }
    }
}

TEST(DockDrag, AfterARotationAReleasedItemReturnsToItsNewPlace) {
    ScriptedPlay probe(Script("mobile", 1, {Resize(0, 720, 1280)}));
    probe.Run();
    Vector2 from = probe.ScreenOfItem("Earth");
    std::vector<Json> events{Resize(0, 720, 1280)};
    for (Json& e : TouchDrag(0, from, {360, 40}, 1))
        events.push_back(e);
    ScriptedPlay play(Script("mobile", 5, events));
    play.Run();
    EXPECT_EQ(play.game().numPlanets, 1);
    EXPECT_NEAR(play.ScreenOfItem("Earth").x, from.x, 0.01f);
    EXPECT_NEAR(play.ScreenOfItem("Earth").y, from.y, 0.01f);
}

}  // namespace
}  // namespace orrery::testing
