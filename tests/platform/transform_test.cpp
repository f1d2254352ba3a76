#include <gtest/gtest.h>

#include "platform/headless/headless_backend.hpp"
#include "platform/physics.hpp"
#include "platform/rendering.hpp"
#include "platform/screen.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SpaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    HeadlessBackend backend;
    World world{backend};
};

TEST_F(SpaceTest, ChildrenFollowTheirParentsPlacement) {
    SceneObject* parent = world.CreateObject("parent");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localRotation = AngleAxis(90, {0, 0, 1});
    parent->transform.localScale = Vector3(2);
    SceneObject* child = world.CreateObject("child", &parent->transform);
    child->transform.localPosition = {1, 0, 0};
    ExpectNear(child->transform.position(), {10, 2, 0});

    child->transform.SetPosition({0, 0, 0});
    ExpectNear(child->transform.position(), {0, 0, 0});
    ExpectNear(child->transform.localPosition, {0, 5, 0});
}

TEST_F(SpaceTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    SceneObject* parent = world.CreateObject("parent");
    parent->transform.localPosition = {3, 4, 0};
    SceneObject* kept = world.CreateObject("kept");
    kept->transform.localPosition = {1, 1, 0};
    kept->transform.SetParent(&parent->transform, true);
    ExpectNear(kept->transform.position(), {1, 1, 0});

    SceneObject* moved = world.CreateObject("moved");
    moved->transform.localPosition = {1, 1, 0};
    moved->transform.SetParent(&parent->transform, false);
    ExpectNear(moved->transform.position(), {4, 5, 0});
    EXPECT_EQ(parent->transform.Find("moved"), &moved->transform);
}

TEST_F(SpaceTest, TranslateAndRotateUseTheObjectsOwnAxes) {
    SceneObject* object = world.CreateObject("turned");
    object->transform.Rotate({0, 0, 90});  // x now points along world y
    object->transform.Translate({1, 0, 0});
    ExpectNear(object->transform.position(), {0, 1, 0});
    object->transform.Rotate({0, 0, -90});
    ExpectNear(object->transform.right(), {1, 0, 0});
}

TEST_F(SpaceTest, CameraProjectsThePlaneOfPlayWithXRightAndYUp) {
    SceneObject* eye = world.CreateObject("eye");
    eye->tag = "MainCamera";
    eye->transform.localPosition = {0, 0, -15};
    auto* camera = eye->AddComponent<Camera>();
    EXPECT_EQ(world.mainCamera(), camera);

    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {640, 360, 15});
    Vector3 right = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(right.x, 640);
    EXPECT_GT(right.y, 360);
    ExpectNear(camera->ScreenToWorldPoint({100, 600, 15}),
               camera->ScreenToWorldPoint(
                   camera->WorldToScreenPoint(camera->ScreenToWorldPoint({100, 600, 15}))));
    Vector3 onPlane = camera->ScreenToWorldPoint({1280, 720, 15});
    float h = 15 * std::tan(30 * kDeg2Rad);
    ExpectNear(onPlane, {h * 1280.0f / 720.0f, h, 0});

    Ray ray = camera->ScreenPointToRay({1280, 720, 0});
    ExpectNear(ray.GetPoint(Distance(ray.origin, onPlane)), onPlane);
}

TEST_F(SpaceTest, RaycastReportsTheNearestColliderWithItsTagAndBody) {
    SceneObject* plane = world.CreateObject("plane");
    plane->AddComponent<Collider>()->shape = ColliderShape::Plane;
    auto* planeBody = plane->AddComponent<PhysicsBody>();
    SceneObject* ball = world.CreateObject("ball");
    ball->tag = "DockPlanet";
    ball->transform.localPosition = {0, 0, -5};
    ball->AddComponent<Collider>()->radius = 1;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, -15}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.tag, "DockPlanet");
    EXPECT_EQ(hit.body, nullptr);
    ExpectNear(hit.point, {0, 0, -6});

    ASSERT_TRUE(Physics::Raycast({{3, 0, -15}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.body, planeBody);
    ExpectNear(hit.point, {3, 0, 0});

    ball->SetActive(false);
    plane->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({{0, 0, -15}, {0, 0, 1}}, hit));
}

TEST_F(SpaceTest, InterfaceElementsAreHitWhereTheirAnchorPutsThem) {
    auto* strip = world.CreateObject("strip")->AddComponent<Image>();
    strip->anchor = Anchor::BottomStretch;
    strip->size = {0, 100};
    strip->offset = {0, 50};
    auto* corner = world.CreateObject("corner")->AddComponent<Button>();
    corner->anchor = Anchor::TopRight;
    corner->offset = {-50, -20};
    corner->size = {100, 40};
    world.CreateObject("label")->AddComponent<Text>()->anchor = Anchor::Center;

    EXPECT_TRUE(UI::IsPointerOverElement({1, 1}));
    EXPECT_TRUE(UI::IsPointerOverElement({1279, 99}));
    EXPECT_FALSE(UI::IsPointerOverElement({640, 101}));
    EXPECT_FALSE(UI::IsPointerOverElement({640, 360})) << "labels take no pointer hits";
    auto hits = UI::RaycastAll({1270, 710});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], corner);
    corner->gameObject().SetActive(false);
    EXPECT_TRUE(UI::RaycastAll({1270, 710}).empty());
}

}  // namespace
}  // namespace orrery
