// Placing from the keyboard, checked against the pointer: every dock item dropped by keys
// lands at the cross with the same bits a finger lifted there gives, a comet aimed by keys
// flies as the matching swipe does, and held or repeated keys never drop twice.
#include <gtest/gtest.h>

#include <cmath>

#include "bodies/path_ahead.hpp"
#include "play/key_placement.hpp"
#include "play/orbit_ahead_switch.hpp"
#include "support/scripted_play.hpp"

namespace orrery::testing {
namespace {

// The frames of a keyboard placement: the cross moved, an item picked, then dropped.
constexpr int kPickFrame = 10;
constexpr int kDropFrame = 14;
// The drop's own frame is the last one run, so bodies and cross are read right after the drop.
constexpr int kFrames = kDropFrame + 1;

// Relies on the scene having an object called Scripts that carries a KeyPlacement. The reference
// belongs to that play and must not be kept beyond it.
KeyPlacement& Keys(ScriptedPlay& play) {
    return *play.world().Find("Scripts")->GetComponent<KeyPlacement>();
}

// The cross moved up and left for a few frames, off the sun, and away from every control.
std::vector<Json> MoveCross() {
    // Left is let go in frame 6 and Up in frame 9, so the cross is at rest before kPickFrame and
    // stays put until the drop.
    return {KeyEvent(1, "UpArrow"), KeyEvent(1, "LeftArrow"), KeyEvent(6, "LeftArrow", false),
            KeyEvent(9, "UpArrow", false)};
}

// Time stands still, so each body stays where it was put and keeps the velocity it was given.
ScriptedPlay& Frozen(ScriptedPlay& play) {
    // Call this before Run, because the step is used while the frames run. It returns the same
    // play so that the two calls can be chained.
    play.game().deltaT = 0;
    return play;
}

struct BodyBits {
    float x, y, vx, vy;
    // Plain float equality without tolerance: two drops that differ in the last digit of a
    // position or velocity count as different.
    bool operator==(const BodyBits&) const = default;
};

// The sun comes first and the others follow in the game's order, so comparing two lists also
// compares how many bodies there are and in which order they were added.
std::vector<BodyBits> Planets(ScriptedPlay& play) {
    std::vector<BodyBits> bits;
    for (const Planet* p : play.game().planets)
        bits.push_back({p->x, p->y, p->vx, p->vy});
    return bits;
}

std::vector<BodyBits> Asteroids(ScriptedPlay& play) {
    std::vector<BodyBits> bits;
    for (const Asteroid& a : play.game().asteroids)
        bits.push_back({a.x, a.y, a.vx, a.vy});
    return bits;
}

// Measured in the plane of play; z is left out.
float Distance(float x, float y, Vector3 to) {
    return std::hypot(x - to.x, y - to.y);
}

struct ItemKey {
    // The key's name as key events spell it, not the character it types.
    const char* key;
    const char* item;
};

// The dock's items in dock order, on the keys that pick them.
const ItemKey kItems[] = {
    {"Alpha1", "Mercury"}, {"Alpha2", "Venus"},  {"Alpha3", "Earth"},  {"Alpha4", "Mars"},
    {"Alpha5", "Jupiter"}, {"Alpha6", "Saturn"}, {"Alpha7", "Uranus"}, {"Alpha8", "Neptune"},
    {"Alpha9", "Star"},    {"Alpha0", "Belt"},   {"Minus", "Cluster"},
};

// What the bodies a drop made must show about where the cross stood.
void ExpectAtTheCross(ScriptedPlay& play, const ItemKey& c, Vector3 cross) {
    // The ASSERTs below leave this helper alone and not the calling test, so its comparison with
    // the finger still runs after a failure here.
    GameScript& game = play.game();
    std::string item = c.item;
    if (item == "Belt") {
        ASSERT_EQ(game.planets.size(), 1u);
        // A belt lies around the view centre, not around the cross; the cross only sets its
        // radius.
        float r = Distance(cross.x, cross.y, game.camOffset);
        // Ten asteroids for each unit of radius, rounded: a radius of 4.26 gives 43.
        ASSERT_EQ(game.asteroids.size(), static_cast<std::size_t>(std::lround(r * 10)));
        for (const Asteroid& a : game.asteroids) {
            float d = Distance(a.x, a.y, game.camOffset);
            // The band reaches a fifteenth of the radius to either side, so a radius of 3 allows
            // 2.8 to 3.2. The small extra term absorbs float rounding.
            EXPECT_GE(d, r * 14 / 15 - 1e-4f);
            EXPECT_LE(d, r * 16 / 15 + 1e-4f);
        }
    } else if (item == "Cluster") {
        ASSERT_EQ(game.asteroids.size(), 30u);
        for (const Asteroid& a : game.asteroids)
            EXPECT_LE(Distance(a.x, a.y, cross), 0.5f + 1e-4f);
    } else {
        // The sun and the new body, which is the last in the list.
        ASSERT_EQ(game.planets.size(), 2u);
        const Planet& body = *game.planets.back();
        EXPECT_EQ(body.title, item);
        EXPECT_NEAR(body.x, cross.x, 1e-4f);
        EXPECT_NEAR(body.y, cross.y, 1e-4f);
    }
}

TEST(KeyPlacement, EveryDockItemDroppedByKeysLandsAtTheCrossAsAFingerLiftedThereWould) {
    for (const ItemKey& c : kItems) {
        SCOPED_TRACE(c.item);
        // A play of no frames is built just to learn where the item rests in the dock, since the
        // finger has to begin there.
        Vector2 rest = ScriptedPlay(Script("mobile", 0, {})).ScreenOfItem(c.item);
        std::vector<Json> keys = MoveCross();
        keys.push_back(KeyEvent(kPickFrame, c.key));
        keys.push_back(KeyEvent(kPickFrame + 1, c.key, false));
        keys.push_back(KeyEvent(kDropFrame, "Return"));
        ScriptedPlay byKeys(Script("mobile", kFrames, keys));
        Frozen(byKeys).Run();
        // Read after the run, but no arrow is down after frame 9, so this is still the place of
        // the drop.
        Vector3 cross = Keys(byKeys).CrossPoint(byKeys.game());
        Vector2 onScreen = Keys(byKeys).CrossOnScreen(byKeys.game());
        EXPECT_EQ(Keys(byKeys).held(), nullptr) << "dropped, the item is no longer held";
        ExpectAtTheCross(byKeys, c, cross);

        // The finger takes the item in the frame of the key pick and lifts in the frame of Enter,
        // over the pixel where the cross stood. With equal timing and place, any difference comes
        // from the way the item was dropped.
        ScriptedPlay byFinger(Script("mobile", kFrames,
                                     {TouchAt(kPickFrame, 0, "began", rest.x, rest.y),
                                      TouchAt(kPickFrame + 1, 0, "moved", onScreen.x, onScreen.y),
                                      TouchAt(kDropFrame, 0, "ended", onScreen.x, onScreen.y)}));
        Frozen(byFinger).Run();
        EXPECT_EQ(Planets(byKeys), Planets(byFinger)) << "the drop's own seeding, bit for bit";
        EXPECT_EQ(Asteroids(byKeys), Asteroids(byFinger));
        // The counters and the drag state have to agree as well, or a keyboard drop would leave
        // the game in another state than a pointer drop.
        EXPECT_EQ(byKeys.game().objectsAdded, byFinger.game().objectsAdded);
        EXPECT_EQ(byKeys.game().starsAdded, byFinger.game().starsAdded);
        EXPECT_EQ(byKeys.game().dragged, byFinger.game().dragged);
    }
}

TEST(KeyPlacement, APickedPlanetShowsItsOrbitAheadFromTheCrossUntilPutBack) {
    // The key goes down in frame 1 and the play stops after frame 3, with the item still held.
    ScriptedPlay held(Script("mobile", 4, {KeyEvent(1, "Alpha3")}));
    held.Run();
    const DragObject& earth = held.Item("Earth");
    ASSERT_EQ(Keys(held).held(), &earth);
    ASSERT_TRUE(earth.line);
    ASSERT_FALSE(earth.line->points.empty());
    Vector3 cross = Keys(held).CrossPoint(held.game());
    // The line has to start at the cross and not at the dock; the tolerance is wide because just
    // its starting place matters here.
    EXPECT_NEAR(earth.line->points.front().x, cross.x, 0.05f);
    EXPECT_NEAR(earth.line->points.front().y, cross.y, 0.05f);

    // Backspace puts it back: nothing is added, and the line goes with the drag.
    ScriptedPlay back(
        Script("mobile", 30,
               {KeyEvent(1, "Alpha3"), KeyEvent(4, "Backspace"), KeyEvent(5, "Backspace", false),
                KeyEvent(8, "Return"), KeyEvent(9, "Return", false)}));
    back.Run();
    const DragObject& returned = back.Item("Earth");
    EXPECT_EQ(Keys(back).held(), nullptr);
    EXPECT_TRUE(returned.line->points.empty());
    // The run goes on well past the Backspace in frame 4, so the item has had time to return to
    // its exact rest place and size.
    EXPECT_EQ(returned.transform().localPosition, returned.startPos);
    EXPECT_EQ(returned.transform().localScale.x, returned.startScale) << "grown back";
    EXPECT_EQ(back.game().planets.size(), 1u) << "Enter with nothing picked drops nothing";
    EXPECT_EQ(back.world().activeScene(), "main mobile") << "Backspace never leaves play";
}

TEST(KeyPlacement, HeldAndRepeatedKeysDropOneBodyAPress) {
    struct Case {
        const char* name;
        std::vector<Json> events;
        int bodies;  // planets added
    };
    // A second press event without a release between stands for a key repeat. In the first case
    // the repeats in frames 20 and 40 must drop nothing. In the second the item key is never let
    // go, so its event in frame 8 is no new pick and the Enter in frame 9 finds nothing held. In
    // the third, both keys are released and the cross is moved away from the first Earth before
    // the second drop.
    const Case cases[] = {
        {"Enter held for a second, with a keyboard's repeats",
         {KeyEvent(1, "Alpha3"), KeyEvent(3, "Return"), KeyEvent(20, "Return"),
          KeyEvent(40, "Return"), KeyEvent(63, "Return", false)},
         1},
        {"the item key held through the drop picks nothing again",
         {KeyEvent(1, "Alpha3"), KeyEvent(3, "Return"), KeyEvent(4, "Return", false),
          KeyEvent(8, "Alpha3"), KeyEvent(9, "Return"), KeyEvent(10, "Return", false)},
         1},
        {"two presses, each after a pick, drop two",
         {KeyEvent(1, "Alpha3"), KeyEvent(2, "Alpha3", false), KeyEvent(3, "Return"),
          KeyEvent(4, "Return", false), KeyEvent(5, "RightArrow"),
          KeyEvent(30, "RightArrow", false), KeyEvent(31, "Alpha3"), KeyEvent(33, "Return"),
          KeyEvent(34, "Return", false)},
         2},
    };
    for (const Case& c : cases) {
        ScriptedPlay play(Script("mobile", 70, c.events));
        Frozen(play).Run();
        // The sun is there from the start, hence the 1.
        EXPECT_EQ(play.game().planets.size(), static_cast<std::size_t>(1 + c.bodies)) << c.name;
    }
}

TEST(KeyPlacement, ACometAimedByKeysFliesAsTheSwipeEndingAtTheCrossDoes) {
    struct Case {
        const char* platform;
        // Pixels of aim for one unit of velocity. An aim of 100 pixels gives a speed of 2 on
        // mobile and 2.5 on the web.
        float divisor;
    };
    for (const Case& c : {Case{"mobile", 50}, Case{"webgl", 40}}) {
        SCOPED_TRACE(c.platform);
        // C, the aim lengthened and turned with the arrows, then Enter.
        std::vector<Json> keys = MoveCross();
        for (Json e : {KeyEvent(10, "C"), KeyEvent(11, "C", false), KeyEvent(11, "DownArrow"),
                       KeyEvent(16, "DownArrow", false), KeyEvent(17, "Return")})
            keys.push_back(e);
        // Enter comes in frame 17, the last of the 18, so the comet is read in the frame of its
        // launch.
        ScriptedPlay byKeys(Script(c.platform, 18, keys));
        Frozen(byKeys).Run();
        ASSERT_EQ(byKeys.game().comets.size(), 1u);
        EXPECT_FALSE(Keys(byKeys).aiming()) << "a launch ends the aim";
        // The aim's vector can still be read after the launch has ended the aiming, and the
        // matching swipe is built from it.
        Vector2 aim = Keys(byKeys).aim();
        Vector2 to = Keys(byKeys).CrossOnScreen(byKeys.game());
        Vector2 from = to - aim;  // one pixel to the point at this screen's ratio
        const Comet& comet = *byKeys.game().comets.front();
        Vector3 cross = Keys(byKeys).CrossPoint(byKeys.game());
        EXPECT_NEAR(comet.x, cross.x, 1e-3f);
        EXPECT_NEAR(comet.y, cross.y, 1e-3f);
        // As with swipes, the comet stores the negated vector.
        EXPECT_NEAR(comet.vx, -aim.x / c.divisor, 1e-4f);
        EXPECT_NEAR(comet.vy, -aim.y / c.divisor, 1e-4f);

        // Both swipes start in frame 14 and end in frame 17, the frame of Enter. Three frames also
        // keep the mouse swipe short enough to launch with its full length; a longer one would
        // count from four frames before the release.
        std::vector<Json> swipe = std::string(c.platform) == "webgl" ? MouseSwipe(from, to, 14, 3)
                                                                     : Swipe(0, from, to, 14, 3);
        ScriptedPlay bySwipe(Script(c.platform, 18, swipe));
        Frozen(bySwipe).Run();
        ASSERT_EQ(bySwipe.game().comets.size(), 1u);
        const Comet& swiped = *bySwipe.game().comets.front();
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ((BodyBits{comet.x, comet.y, comet.vx, comet.vy}),
                  (BodyBits{swiped.x, swiped.y, swiped.vx, swiped.vy}));
    }
}

// While the keys aim, the comet's line is the path Enter would launch it on, bit for bit.
TEST(KeyPlacement, AnAimedCometShowsThePathItsLaunchTakes) {
    // Both scripts are the same up to frame 16. One stops there, still aiming, and the other adds
    // the frame in which Enter launches, so the path shown by the first can be held against the
    // flight in the second.
    auto aimScript = [](bool launch) {
        std::vector<Json> keys = MoveCross();
        for (Json e : {KeyEvent(10, "C"), KeyEvent(11, "C", false), KeyEvent(11, "RightArrow"),
                       KeyEvent(16, "RightArrow", false)})
            keys.push_back(e);
        if (launch) keys.push_back(KeyEvent(17, "Return"));
        return Script("mobile", launch ? 18 : 17, keys);
    };
    // Time is not frozen here, because the flight itself is compared with the line.
    ScriptedPlay aiming(aimScript(false));
    aiming.Run();
    SwipePathAhead& ahead = *aiming.world().FindAll<SwipePathAhead>().front();
    ahead.FinishPath();
    // A copy, since it may be shortened below and the line itself should stay as it is.
    std::vector<Vector3> path = ahead.line->points;
    // At least three points are needed: path[1] is compared after the launch, and further frames
    // must remain to be flown.
    ASSERT_GT(path.size(), 2u);
    // A path that runs its full course has its start and one point per cycle. Any other length
    // means that it ended early in a merge and closes with a ring of kMergeRingSegments + 1
    // points. The comet does not fly along the ring, so it is cut off.
    if (path.size() != PathAhead::kCycles + 1u)
        path.resize(path.size() - PathAhead::kMergeRingSegments - 1);

    ScriptedPlay launched(aimScript(true));
    launched.Run();
    ASSERT_EQ(launched.game().comets.size(), 1u);
    const Comet* comet = launched.game().comets.back();
    // The launch frame already moves the comet one step, so it stands at the second point and not
    // at path[0].
    EXPECT_EQ(comet->x, path[1].x);
    EXPECT_EQ(comet->y, path[1].y);
    EXPECT_TRUE(launched.world().FindAll<SwipePathAhead>().front()->line->points.empty())
        << "the line goes with the aim";
    // The comet is at index 1 and the last index is size - 1, which leaves size - 2 steps. With 10
    // points, 8 more frames take it from index 1 to 9.
    launched.Frames(static_cast<int>(path.size()) - 2);
    // Makes sure that the comet has not merged or been removed on the way, because the pointer to
    // it is used again below.
    ASSERT_EQ(launched.game().comets.size(), 1u);
    EXPECT_EQ(comet->x, path.back().x);
    EXPECT_EQ(comet->y, path.back().y);
}

TEST(KeyPlacement, InCamModeTheArrowsPanAndTheKeysPlaceNothing) {
    ScriptedPlay play(Script("mobile", 40,
                             {KeyEvent(1, "Alpha3"), Call(3, "SwapMode"), KeyEvent(5, "RightArrow"),
                              KeyEvent(20, "RightArrow", false), KeyEvent(22, "Alpha5"),
                              KeyEvent(24, "Return"), KeyEvent(25, "Return", false)}));
    // Taken before the run as the mark against which the panning is measured.
    Vector3 before = play.Holder().position();
    Frozen(play).Run();
    EXPECT_GT(play.Holder().position().x, before.x + 0.5f) << "the arrows panned the view";
    EXPECT_EQ(Keys(play).held(), nullptr) << "Cam Mode put the picked item back";
    // The sun alone: neither the Earth picked before the switch nor the Jupiter key pressed after
    // it has led to a drop.
    EXPECT_EQ(play.game().planets.size(), 1u);
    // The cross starts to the right of the view centre by 0.4 of the smaller bound, about 3.46
    // with bounds of 15.4 and 8.66. It is measured from camOffset, so panning the holder does not
    // disturb the check.
    EXPECT_EQ(Keys(play).CrossPoint(play.game()).x - play.game().camOffset.x,
              0.4f * std::min(play.game().camBounds.x, play.game().camBounds.y))
        << "the cross stayed where it started";
    for (const Ref<Line>& tick : Keys(play).crossTicks)
        EXPECT_TRUE(tick->points.empty()) << "no cross in Cam Mode";
}

TEST(KeyPlacement, TheCrossStaysInViewWhenHeldAgainstTheEdgeAndWhenTheScreenTurns) {
    // Both arrows are held for about 150 frames, long enough to push the cross into the corner.
    // The screen then turns to 390 x 844, which narrows the half width from about 15.4 to about 4,
    // so the cross has to be brought in although no key is down.
    ScriptedPlay play(
        Script("mobile", 200,
               {KeyEvent(1, "RightArrow"), KeyEvent(1, "UpArrow"), KeyEvent(150, "UpArrow", false),
                KeyEvent(150, "RightArrow", false), Resize(160, 390, 844)}));
    Frozen(play).Run();
    const GameScript& game = play.game();
    Vector3 offset = Keys(play).CrossPoint(game) - game.camOffset;
    EXPECT_LE(std::fabs(offset.x), game.camBounds.x);
    EXPECT_LE(std::fabs(offset.y), game.camBounds.y);
    // The lower limit keeps a cross that merely jumped back to the centre from passing.
    EXPECT_GT(offset.x, 0.9f * game.camBounds.x) << "held right, it rests at the edge";
    Vector2 onScreen = Keys(play).CrossOnScreen(game);
    EXPECT_GT(onScreen.x, 0);
    EXPECT_LT(onScreen.x, 390);
    EXPECT_LT(onScreen.y, 844);
}

// The web's mouse grabs dock items wherever they are; elsewhere a finger reaches an item only
// over the dock, and one that comes down on the held item out in space hits neither the dock
// nor the plane of play, so it does nothing.
TEST(KeyPlacement, TheMouseThatGrabsTheHeldItemCarriesItOnAndAFingerThereLeavesItHeld) {
    struct Case {
        const char* platform;
        bool pointerTakesItem;
    };
    for (const Case& c : {Case{"webgl", true}, Case{"mobile", false}}) {
        SCOPED_TRACE(c.platform);
        // A short play with the same pick shows where the held item is on the screen. No arrow is
        // pressed, so it is still there when the pointer comes down in frame 5 of the real play.
        ScriptedPlay probe(Script(c.platform, 3, {KeyEvent(1, "Alpha5")}));
        probe.Run();
        Vector2 at = Keys(probe).CrossOnScreen(probe.game());
        Vector2 to(300, 500);
        // Both pointers come down on the item in frame 5 and let go at the same far point in frame
        // 8, so the platform makes the difference.
        std::vector<Json> grab =
            c.pointerTakesItem ? std::vector<Json>{MouseDown(5, at.x, at.y), MouseAt(6, to.x, to.y),
                                                   MouseUp(8, to.x, to.y)}
                               : Swipe(0, at, to, 5, 3);
        // The pick goes to the front, which keeps the events in the order of their frames.
        grab.insert(grab.begin(), KeyEvent(1, "Alpha5"));
        ScriptedPlay play(Script(c.platform, 30, grab));
        Frozen(play).Run();
        const DragObject& item = play.Item("Jupiter");
        Vector3 cross = Keys(play).CrossPoint(play.game());
        if (c.pointerTakesItem) {
            EXPECT_EQ(Keys(play).held(), nullptr);
            ASSERT_EQ(play.game().planets.size(), 2u);
            const Planet& jupiter = *play.game().planets.back();
            // The release point lies far to the left of the cross, so a distance above 2 shows
            // that the pointer and not the cross decided the place.
            EXPECT_GT(Distance(jupiter.x, jupiter.y, cross), 2.0f) << "dropped where it let go";
            EXPECT_EQ(item.transform().localPosition, item.startPos) << "back in the dock";
        } else {
            EXPECT_EQ(Keys(play).held(), &item) << "the keys still hold it";
            EXPECT_EQ(play.game().planets.size(), 1u);
            // The finger's stroke would be long enough for a comet, but beginning on the held item
            // it must not start one either.
            EXPECT_EQ(play.game().comets.size(), 0u);
        }
    }
}

TEST(KeyPlacement, APickTakesEnterFromTheFocusedButton) {
    // Tab reaches a control; a pick then makes Enter drop instead of pressing it.
    ScriptedPlay play(Script("mobile", 12,
                             {KeyEvent(1, "Tab"), KeyEvent(2, "Tab", false), KeyEvent(3, "Alpha4"),
                              KeyEvent(5, "Return"), KeyEvent(6, "Return", false)}));
    Frozen(play).Run();
    // The sun and Mars, so Enter went to the drop.
    EXPECT_EQ(play.game().planets.size(), 2u);
    EXPECT_FALSE(GameScript::camMode) << "the focused control was not pressed";
    // The pick itself has to clear the keyboard focus; otherwise a later Enter could still press
    // the control that Tab had reached.
    EXPECT_EQ(play.world().keyboardFocus().focused(), nullptr);
    EXPECT_EQ(play.game().planets.back()->title, "Mars");
}

}  // namespace
}  // namespace orrery::testing
