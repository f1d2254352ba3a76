#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchesCarryTheirMovementSinceTheLastFrameAndRestWithoutNews) {
    Input::FeedTouch(4, TouchPhase::Began, {100, 200});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0));

    Input::BeginFrame();
    Input::FeedTouch(4, TouchPhase::Moved, {130, 180});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 180));

    Input::FeedTouch(4, TouchPhase::Ended, {140, 180});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATouchThatBeganThisFrameStaysBeganWhenItAlsoMoves) {
    Input::FeedTouch(0, TouchPhase::Began, {10, 10});
    Input::FeedTouch(0, TouchPhase::Moved, {15, 10});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 10));
}

TEST_F(InputTest, NewsOfAFingerThatIsNotDownOrOutOfRangeIsDropped) {
    Input::FeedTouch(1, TouchPhase::Moved, {10, 10});
    Input::FeedTouch(-1, TouchPhase::Began, {10, 10});
    Input::FeedTouch(Input::kMaxFingers, TouchPhase::Began, {10, 10});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::FindTouch(1), nullptr);
}

TEST_F(InputTest, MouseMovementReadsATenthOfThePixelsAndTheWheelATenthPerNotch) {
    Input::MoveMouse({100, 50});
    Input::BeginFrame();
    Input::MoveMouse({110, 30});
    Input::Scroll(2);
    EXPECT_FLOAT_EQ(Input::mouseMotion.x, 1);
    EXPECT_FLOAT_EQ(Input::mouseMotion.y, -2);
    EXPECT_FLOAT_EQ(Input::mouseScroll, 0.2f);
    Input::PressMouse(0);
    Input::ReleaseMouse(0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

class PointerWorld : public ::testing::Test {
  protected:
    SceneObject* Sphere(const char* name, Vector3 at, bool trigger) {
        SceneObject* object = world.CreateObject(name);
        object->transform.localPosition = at;
        object->AddComponent<Collider>()->isTrigger = trigger;
        return object;
    }
    Ray Forward() const { return {{0, 0, -10}, {0, 0, 1}}; }
    HeadlessBackend backend;
    World world{backend};
};

TEST_F(PointerWorld, RayCastsPassThroughTriggersUnlessAskedForThem) {
    Sphere("pick", {0, 0, 0}, true);
    SceneObject* solid = Sphere("solid", {0, 0, 3}, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(&hit.collider->gameObject(), solid);

    std::vector<RaycastHit> all = Physics::RaycastAll(Forward());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name, "pick");
    EXPECT_FLOAT_EQ(all[0].distance, 9.5f);
    EXPECT_EQ(all[1].collider->gameObject().name, "solid");

    std::vector<RaycastHit> triggers =
        Physics::RaycastAll(Forward(), Physics::kInfinity, QueryTriggers::Only);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].collider->gameObject().name, "pick");
}

TEST_F(PointerWorld, AButtonActsOnThePointerGoingDownOverItOncePerFrame) {
    int presses = 0;
    SceneObject* object = world.CreateObject("button");
    auto* button = object->AddComponent<Button>();
    button->anchor = Anchor::Center;
    button->onClick = [&presses] { ++presses; };
    Vector2 centre(640, 360);
    backend.feedInput = [&](int frame) {
        if (frame == 0) Input::FeedTouch(0, TouchPhase::Began, centre);
        if (frame == 1) Input::FeedTouch(0, TouchPhase::Ended, centre);
        if (frame == 2) {
            // One press that arrives both as a touch and as a mouse press.
            Input::FeedTouch(1, TouchPhase::Began, centre);
            Input::MoveMouse(centre);
            Input::PressMouse(0);
        }
        if (frame == 3) Input::FeedTouch(2, TouchPhase::Began, {10, 10});
    };
    world.RunFrames(4);
    EXPECT_EQ(presses, 2);

    // A label over the button takes no hits; a hidden button takes no presses.
    SceneObject* label = world.CreateObject("label", &object->transform);
    label->AddComponent<Text>()->anchor = Anchor::Center;
    EXPECT_EQ(UI::ButtonAt(centre), button);
    object->SetActive(false);
    EXPECT_EQ(UI::ButtonAt(centre), nullptr);
}

}  // namespace
}  // namespace orrery
