#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "support/play_fixture.hpp"

namespace orrery {
namespace {

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
        backend.buildDrawLists = true;
        SceneObject* camera = world.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform.localPosition = {0, 0, -15};
        camera->AddComponent<Camera>();
    }
    MeshRenderer* Body(const char* name, Vector3 at, Transform* parent = nullptr) {
        SceneObject* object = world.CreateObject(name, parent);
        object->transform.localPosition = at;
        return object->AddComponent<MeshRenderer>();
    }
    const DrawList& list() const { return world.drawList(); }
    HeadlessBackend backend;
    World world{backend};
};

TEST_F(DrawListTest, ShowsOnlyLiveComponentsOfActiveObjects) {
    Body("shown", {1, 2, 3});
    Body("hidden", {0, 0, 0})->gameObject().SetActive(false);
    SceneObject* parent = world.CreateObject("hidden parent");
    Body("child of hidden", {0, 0, 0}, &parent->transform);
    parent->SetActive(false);
    Body("disabled", {0, 0, 0})->enabled = false;
    Body("destroyed", {0, 0, 0})->gameObject().world().Destroy(world.Find("destroyed"));
    world.CreateTemplate("template")->AddComponent<MeshRenderer>();
    Body("no mesh", {0, 0, 0})->mesh = Mesh::None;
    world.Frame();
    ASSERT_EQ(list().meshes.size(), 1u);
    EXPECT_EQ(list().meshes[0].world[3], Vector4(1, 2, 3, 1));

    // Made during a frame: drawn from the frame it starts in.
    world.Instantiate(*world.Find("shown"));
    EXPECT_EQ(list().meshes.size(), 1u);
    world.Frame();
    EXPECT_EQ(list().meshes.size(), 2u);
}

TEST_F(DrawListTest, ItemsCarryTheirObjectsHandleAndWorldPlacement) {
    SceneObject* holder = world.CreateObject("holder");
    holder->transform.localPosition = {2, 0, 0};
    holder->transform.localRotation = AngleAxis(90, {0, 0, 1});
    holder->transform.localScale = Vector3(2.0f);
    MeshRenderer* body = Body("body", {1, 0, 0}, &holder->transform);
    body->gameObject().AddComponent<Trail>();
    body->gameObject().AddComponent<PointLight>()->cullingLayer = 0;
    world.Frame();
    ASSERT_EQ(list().meshes.size(), 1u);
    ASSERT_EQ(list().trails.size(), 1u);
    ASSERT_EQ(list().lights.size(), 1u);
    EXPECT_EQ(list().meshes[0].id, list().trails[0].id);
    EXPECT_EQ(list().lights[0].cullingLayer, 0);
    Vector4 centre = list().meshes[0].world * Vector4(0, 0, 0, 1);
    Vector3 expected = body->transform().position();
    EXPECT_NEAR(centre.x, expected.x, 1e-5f);
    EXPECT_NEAR(centre.y, expected.y, 1e-5f);
    EXPECT_NEAR(list().trails[0].position.y, 2.0f, 1e-5f);
    // The unit mesh edge: radius 0.5, scale 2, turned to +y.
    Vector4 edge = list().meshes[0].world * Vector4(1, 0, 0, 1);
    EXPECT_NEAR(edge.y - centre.y, 1.0f, 1e-5f);
}

TEST_F(DrawListTest, ImpostorsOfOneLookShareOneBatch) {
    for (int i = 0; i < 50; ++i) {
        MeshRenderer* rock = Body("rock", {static_cast<float>(i), 0, 0});
        rock->mesh = Mesh::Impostor;
        rock->transform().localScale = Vector3(0.1f);
    }
    MeshRenderer* ice = Body("ice", {0, 5, 0});
    ice->mesh = Mesh::Impostor;
    ice->material.color = {0, 1, 1, 1};
    world.Frame();
    EXPECT_TRUE(list().meshes.empty());
    ASSERT_EQ(list().impostors.size(), 2u);
    EXPECT_EQ(list().impostors[0].spheres.size(), 50u);
    EXPECT_EQ(list().impostors[0].spheres[7], Vector4(7, 0, 0, 0.05f));  // radius 0.5 x 0.1
    EXPECT_EQ(list().impostors[1].spheres.size(), 1u);

    world.Destroy(&ice->gameObject());
    world.Frame();
    world.Frame();
    EXPECT_EQ(list().impostors.size(), 1u);
}

// A body's seed, which chooses its looks, stays with it: an impostor's is its object's place in
// the order of creation, and the bodies after one that goes keep theirs.
TEST_F(DrawListTest, AnImpostorKeepsItsSeedWhenAnEarlierOneGoes) {
    std::vector<MeshRenderer*> rocks;
    for (int i = 0; i < 5; ++i) {
        rocks.push_back(Body("rock", {static_cast<float>(i), 0, 0}));
        rocks.back()->mesh = Mesh::Impostor;
    }
    world.Frame();
    ASSERT_EQ(list().impostors.size(), 1u);
    std::vector<std::uint32_t> before = list().impostors[0].seeds;
    ASSERT_EQ(before.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(before[i], rocks[i]->gameObject().serial());

    world.Destroy(&rocks[1]->gameObject());
    world.Frame();
    world.Frame();
    const ImpostorBatch& batch = list().impostors[0];
    ASSERT_EQ(batch.spheres.size(), 4u);
    EXPECT_EQ(batch.spheres[1].x, 2);
    EXPECT_EQ(batch.seeds,
              (std::vector<std::uint32_t>{before[0], before[2], before[3], before[4]}));
}

// A swarm's members take their seeds from its runs, members before the first run their place
// in the list; they share a batch with impostors of the same look, one seed a sphere.
TEST_F(DrawListTest, SwarmMembersTakeTheSeedsOfTheirRuns) {
    Body("lone rock", {0, 3, 0})->mesh = Mesh::Impostor;
    auto* swarm = world.CreateObject("swarm")->AddComponent<ImpostorSwarm>();
    int placed = 0;
    swarm->place = [&placed](ImpostorSwarm& shown) {
        ++placed;
        shown.positions.assign(8, Vector3(0.0f));
        shown.seeds = {{2, 100}, {5, 40}, {6, 7}};
    };
    world.Frame();
    EXPECT_EQ(placed, 1);
    ASSERT_EQ(list().impostors.size(), 1u);
    const ImpostorBatch& batch = list().impostors[0];
    ASSERT_EQ(batch.spheres.size(), 9u);
    const std::uint32_t lone = static_cast<std::uint32_t>(world.Find("lone rock")->serial());
    EXPECT_EQ(batch.seeds, (std::vector<std::uint32_t>{lone, 0, 1, 100, 101, 102, 40, 7, 8}));

    // A run past the last member seeds none; runs out of order still leave every member one
    // seed.
    std::vector<SeedRun> runs = {{1, 9}, {20, 60}};
    swarm->place = [&runs](ImpostorSwarm& shown) {
        shown.positions.assign(4, Vector3(0.0f));
        shown.seeds = runs;
    };
    world.Frame();
    EXPECT_EQ(list().impostors[0].seeds, (std::vector<std::uint32_t>{lone, 0, 9, 10, 11}));
    runs = {{3, 50}, {1, 9}, {2, 60}};
    world.Frame();
    EXPECT_EQ(list().impostors[0].seeds.size(), 5u);
}

TEST_F(DrawListTest, InterfaceInCreationOrderAndAButtonShowsThroughItsImage) {
    SceneObject* panel = world.CreateObject("panel");
    panel->AddComponent<Image>()->sprite = "close";
    panel->AddComponent<Button>();
    SceneObject* plain = world.CreateObject("plain button");
    plain->AddComponent<Button>();
    SceneObject* label = world.CreateObject("label", &plain->transform);
    label->AddComponent<Text>()->text = "Start";
    world.CreateObject("empty label")->AddComponent<Text>();
    world.Frame();
    ASSERT_EQ(list().interface.size(), 3u);
    EXPECT_EQ(list().interface[0].kind, UIKind::Image);
    EXPECT_EQ(list().interface[0].sprite, "close");
    EXPECT_TRUE(list().interface[0].pressable);
    EXPECT_EQ(list().interface[1].kind, UIKind::Panel);
    EXPECT_EQ(list().interface[2].kind, UIKind::Text);
    EXPECT_EQ(list().interface[2].text, "Start");
}

// Picking and drawing share the camera's two matrices: a point projected by the matrices lands
// on the pixel that WorldToScreenPoint gives, and the ray through that pixel passes the point.
TEST(CameraMatrices, PickingAndDrawingAgreeForTurnedAndZoomedCameras) {
    struct Case {
        Vector3 holderTurn;
        float distance;
        float fov;
        int width, height;
    };
    const Case cases[] = {
        {{0, 0, 0}, 15, 60, 1280, 720},    {{30, 0, 0}, 15, 60, 1280, 720},
        {{-20, 45, 0}, 4, 60, 720, 1280},  {{10, -70, 15}, 29, 40, 1, 1},
        {{80, 10, 0}, 1.5f, 90, 640, 480},
    };
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 0}, {-5, 4, 1.5f}, {0.5f, 0.5f, -2}};
    for (const Case& c : cases) {
        Screen::width = c.width;
        Screen::height = c.height;
        HeadlessBackend backend;
        World world{backend};
        SceneObject* holder = world.CreateObject("holder");
        holder->transform.localRotation = Euler(c.holderTurn.x, c.holderTurn.y, c.holderTurn.z);
        SceneObject* object = world.CreateObject("camera", &holder->transform);
        object->transform.localPosition = {0, 0, -c.distance};
        auto* camera = object->AddComponent<Camera>();
        camera->fieldOfView = c.fov;
        Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        for (Vector3 p : points) {
            Vector4 clip = viewProjection * Vector4(p, 1);
            Vector3 screen = camera->WorldToScreenPoint(p);
            if (clip.w <= camera->nearClip) continue;
            float tolerance = 1e-4f * static_cast<float>(std::max(c.width, c.height));
            EXPECT_NEAR((clip.x / clip.w + 1) / 2 * static_cast<float>(c.width), screen.x,
                        tolerance);
            EXPECT_NEAR((clip.y / clip.w + 1) / 2 * static_cast<float>(c.height), screen.y,
                        tolerance);
            EXPECT_NEAR(clip.w, screen.z, 1e-4f * c.distance);
            Vector3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_LT(Distance(back, p), 1e-3f);
            Ray ray = camera->ScreenPointToRay(screen);
            Vector3 along = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
            EXPECT_LT(Distance(along, p), 1e-3f);
        }
    }
    Screen::width = 1280;
    Screen::height = 720;
}

TEST(BackendContracts, TheWorldStartsEachFramesInput) {
    HeadlessBackend backend;
    World world{backend};
    int frame = -1;
    backend.feedInput = [&](int n) {
        frame = n;
        if (n == 0) Input::PressKey(Key::Space);
    };
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    world.Frame();
    EXPECT_EQ(frame, 1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
}

TEST(BackendContracts, TheSoundSwitchGatesEveryPlayAndALoopStopsWithItsSource) {
    HeadlessBackend backend;
    World world{backend};
    auto* theme = world.CreateObject("theme")->AddComponent<SoundSource>();
    theme->clip = "theme";
    theme->loop = true;
    AudioListener::enabled = false;
    theme->Play();
    EXPECT_TRUE(backend.soundsPlayed().empty());
    AudioListener::enabled = true;
    theme->Play();
    EXPECT_EQ(backend.soundsPlayed(), std::vector<std::string>{"theme"});
    world.Destroy(&theme->gameObject());
    world.Frame();
    EXPECT_EQ(backend.soundsStopped(), std::vector<std::string>{"theme"});
}

TEST(BackendContracts, NothingIsBuiltForABackendThatDrawsNothing) {
    HeadlessBackend backend;
    World world{backend};
    world.CreateObject("body")->AddComponent<MeshRenderer>();
    world.Frame();
    EXPECT_TRUE(world.drawList().meshes.empty());
}

// The play scene as a renderer gets it: the sun lit and lighting the default layer, the belt's
// asteroids in one batch, the head-up display's labels.
TEST(PlaySceneDrawList, HoldsTheSunTheBeltInOneBatchAndTheLabels) {
    testing::PlayScene play("pc");
    play.backend.buildDrawLists = true;
    play.Begin();
    for (int i = 0; i < 200; ++i)
        play.AddAsteroid(static_cast<float>(i % 20) + 20, static_cast<float>(i / 20) - 5);
    play.world->RunFrames(2);
    const DrawList& list = play.world->drawList();
    EXPECT_TRUE(list.camera.present);
    ASSERT_EQ(list.impostors.size(), 1u);
    EXPECT_EQ(list.impostors[0].spheres.size(), 200u);
    auto sunLight = std::find_if(list.lights.begin(), list.lights.end(),
                                 [](const LightDraw& l) { return l.range == 50; });
    ASSERT_NE(sunLight, list.lights.end());
    EXPECT_EQ(sunLight->cullingLayer, 0);
    auto label = std::find_if(list.interface.begin(), list.interface.end(),
                              [](const UIDraw& d) { return d.text == "Delta: -0.02"; });
    EXPECT_NE(label, list.interface.end());
}

}  // namespace
}  // namespace orrery

namespace orrery {
namespace {

TEST_F(DrawListTest, TheCamerasOverlayLayerIsListedApart) {
    Body("scene", {0, 0, 0});
    MeshRenderer* item = Body("dock item", {1, 0, 0});
    item->gameObject().layer = 5;
    world.Frame();
    EXPECT_EQ(list().meshes.size(), 2u);
    EXPECT_TRUE(list().overlay.empty());
    world.mainCamera()->overlayLayer = 5;
    world.Frame();
    ASSERT_EQ(list().meshes.size(), 1u);
    ASSERT_EQ(list().overlay.size(), 1u);
    EXPECT_EQ(list().overlay[0].world[3], Vector4(1, 0, 0, 1));
}

}  // namespace
}  // namespace orrery
