// The windowed backend on SDL's offscreen driver: SDL events become the engine's input (touches
// as a virtual display cannot make them), and the renderer's pixels show what the draw list
// holds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/application.hpp"
#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/scenes.hpp"
#include "simulation/dock.hpp"
#include "simulation/globals.hpp"
#include "support/offscreen_window.hpp"

namespace orrery {
namespace {

class SdlBackendTest : public ::testing::Test {
  protected:
    void Open(bool mouseAsTouch = true) {
        std::string error;
        backend = testing::OpenOffscreen(640, 360, error, mouseAsTouch);
        ASSERT_TRUE(backend) << error;
        world = std::make_unique<World>(*backend);
        Application::quitRequested = false;
    }
    void TearDown() override {
        world.reset();
        backend.reset();
    }
    void AddCamera() { testing::AddMainCamera(*world); }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SdlBackend::PushEvent(e);
    }
    static void MouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SdlBackend::PushEvent(e);
    }
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
};

TEST_F(SdlBackendTest, FingersGetSmallIdsPhasesAndPixelPositions) {
    Open();
    ASSERT_EQ(Screen::width, 640);
    Finger(SDL_FINGERDOWN, 777001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    world->Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 270));  // y grows upwards
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Finger(SDL_FINGERMOTION, 777001, 0.5f, 0.25f);
    world->Frame();
    const Touch* moved = Input::FindTouch(0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->phase, TouchPhase::Moved);
    EXPECT_EQ(moved->deltaPosition, Vector2(160, 0));
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Stationary);

    Finger(SDL_FINGERUP, 777001, 0.5f, 0.25f);
    world->Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    world->Frame();
    EXPECT_EQ(Input::FindTouch(0), nullptr);

    // A new finger takes the freed id.
    Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    world->Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
}

TEST_F(SdlBackendTest, ATapWithinOneFrameIsSeenBeginningThenEnding) {
    Open();
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    world->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world->Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlBackendTest, TheMouseIsFingerZeroOnlyWhereTouchesAreRead) {
    for (bool asTouch : {true, false}) {
        SCOPED_TRACE(asTouch ? "touch builds" : "web build");
        Open(asTouch);
        MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60);
        world->Frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::mousePosition, Vector3(100, 300, 0));
        EXPECT_EQ(Input::touchCount(), asTouch ? 1 : 0);
        MouseButton(SDL_MOUSEBUTTONUP, 120, 60);
        world->Frame();
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        if (asTouch) {
            ASSERT_EQ(Input::touchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
            EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 300));
        }
        TearDown();
    }
}

TEST_F(SdlBackendTest, KeysWheelAndQuit) {
    Open();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SdlBackend::PushEvent(key);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    SdlBackend::PushEvent(wheel);
    world->Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FLOAT_EQ(Input::mouseScroll, 0.2f);
    EXPECT_TRUE(backend->running());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SdlBackend::PushEvent(quit);
    world->Frame();
    EXPECT_TRUE(Application::quitRequested);
    EXPECT_FALSE(backend->running());
}

// Pixels of an RGBA read-back, rows bottom first.
struct Rgb {
    int r, g, b;
};
Rgb At(const Pixels& p, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                     static_cast<std::size_t>(x)) *
                    4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

TEST_F(SdlBackendTest, ABodyShowsInItsColourWhereTheCameraProjectsItAndALabelShowsText) {
    Open();
    AddCamera();
    SceneObject* body = world->CreateObject("body");
    body->transform.localPosition = {4, 2, 0};
    auto* mesh = body->AddComponent<MeshRenderer>();
    mesh->material.color = {1, 0.1f, 0.1f, 1};
    mesh->meshRadius = 1;
    auto* label = world->CreateObject("label")->AddComponent<Text>();
    label->anchor = Anchor::BottomLeft;
    label->offset = {100, 40};
    label->size = {200, 40};
    label->text = "Orrery";
    world->RunFrames(2);
    Pixels pixels;
    ASSERT_TRUE(backend->RenderToPixels(640, 360, pixels));
    Vector3 at = world->mainCamera()->WorldToScreenPoint({4, 2, 0});
    Rgb centre = At(pixels, static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(centre.r, 90);
    EXPECT_GT(centre.r, 2 * centre.g);
    Rgb mirrored = At(pixels, 640 - static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LT(mirrored.r, 40);  // nothing where the body is not
    int bright = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            bright += At(pixels, x, y).g > 150;
    EXPECT_GT(bright, 100) << "the label's region is empty";
}

TEST_F(SdlBackendTest, APictureShowsItsTopRowAtTheTopOfItsElement) {
    Open();
    AddCamera();
    // Red above, blue below, so that a picture drawn upside down shows blue at the top.
    auto picture = std::make_shared<Picture>();
    picture->width = 2, picture->height = 2, picture->id = 9001;
    picture->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto* image = world->CreateObject("picture")->AddComponent<Image>();
    image->anchor = Anchor::BottomLeft;
    image->offset = {200, 180};
    image->size = {120, 120};
    image->color = {0, 0, 0, 0};
    image->picture = picture;
    world->RunFrames(2);
    Pixels pixels;
    ASSERT_TRUE(backend->RenderToPixels(640, 360, pixels));
    Rgb top = At(pixels, 200, 230), bottom = At(pixels, 200, 130);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    EXPECT_LT(At(pixels, 400, 180).b, 60) << "nothing beside the element";
}

TEST_F(SdlBackendTest, ThousandsOfSmallBodiesAreOneDrawAndDrawingLeavesTheSharedRandomAlone) {
    Open();
    AddCamera();
    for (int i = 0; i < 3000; ++i) {
        SceneObject* rock = world->CreateObject("rock");
        rock->transform.localPosition = {static_cast<float>(i % 60) * 0.2f - 6,
                                         static_cast<float>(i / 60) * 0.2f - 5, 0};
        auto* mesh = rock->AddComponent<MeshRenderer>();
        mesh->mesh = Mesh::Impostor;
        mesh->meshRadius = 0.08f;
    }
    auto* burst = world->CreateObject("burst")->AddComponent<Particles>();
    burst->emissionRate = 500;
    world->RunFrames(1);
    backend->renderer().finishEachFrame = true;
    Random::InitState(11);
    float expected = (Random::InitState(11), Random::value());
    Random::InitState(11);
    world->RunFrames(5);
    EXPECT_EQ(Random::value(), expected);
    EXPECT_GT(backend->renderer().effects().particleCount(), 0u);
    // Starfield, the batch, the particles and the interface: a handful of draws, not 3000.
    EXPECT_LT(backend->renderer().lastTimes().drawCalls, 10);
}

// A small body is lit from its light's side whether it is a few pixels across (a point lit at
// its centre) or big on screen (a sphere traced per pixel).
TEST_F(SdlBackendTest, SmallBodiesAreLitFromTheirLightsSideAtEverySize) {
    Open();
    AddCamera();
    SceneObject* lamp = world->CreateObject("lamp");
    lamp->transform.localPosition = {-8, 0, 0};
    auto* light = lamp->AddComponent<PointLight>();
    light->color = {1, 1, 1, 1};
    light->range = 40;
    struct Rock {
        Vector3 at;
        float radius;
    };
    const Rock rocks[] = {{{2, -2, 0}, 0.3f}, {{-1, 2, 0}, 1.2f}};  // 12 and 50 pixels across
    for (const Rock& r : rocks) {
        SceneObject* rock = world->CreateObject("rock");
        rock->transform.localPosition = r.at;
        auto* mesh = rock->AddComponent<MeshRenderer>();
        mesh->mesh = Mesh::Impostor;
        mesh->meshRadius = r.radius;
        mesh->material = Material{{0.6f, 0.55f, 0.5f, 1}, "rock"};
    }
    world->RunFrames(2);
    Pixels pixels;
    ASSERT_TRUE(backend->RenderToPixels(640, 360, pixels));
    const Camera* view = world->mainCamera();
    for (const Rock& r : rocks) {
        Vector3 centre = view->WorldToScreenPoint(r.at);
        float across = view->WorldToScreenPoint(r.at + Vector3(r.radius, 0, 0)).x - centre.x;
        auto y = static_cast<int>(centre.y);
        Rgb lit = At(pixels, static_cast<int>(centre.x - across * 0.5f), y);
        Rgb dark = At(pixels, static_cast<int>(centre.x + across * 0.5f), y);
        Rgb outside = At(pixels, static_cast<int>(centre.x + across * 1.6f), y);
        EXPECT_GT(lit.r, 25) << "radius " << r.radius;
        EXPECT_GT(lit.r, 2 * dark.r + 5) << "radius " << r.radius;
        EXPECT_GT(lit.r, lit.b) << "radius " << r.radius;  // the rock's own warm grey
        EXPECT_LT(outside.r, 20) << "radius " << r.radius;
    }
}

// A small body keeps its shade for its life: when members of a swarm go and the rest close up,
// every other member is drawn as it was.
TEST_F(SdlBackendTest, SwarmMembersKeepTheirShadesWhenOthersGoAndTheListClosesUp) {
    Open();
    AddCamera();
    SceneObject* lamp = world->CreateObject("lamp");
    lamp->transform.localPosition = {0, 0, -15};
    auto* light = lamp->AddComponent<PointLight>();
    light->color = {1, 1, 1, 1};
    light->range = 100;
    struct Member {
        Vector3 at;
        std::uint32_t seed;
    };
    std::vector<Member> members;
    for (std::uint32_t i = 0; i < 16; ++i)
        members.push_back({{static_cast<float>(i) * 0.8f - 6, 0, 0}, 500 + 3 * i});
    auto* swarm = world->CreateObject("belt")->AddComponent<ImpostorSwarm>();
    swarm->meshRadius = 0.2f;  // 8 pixels across: points
    swarm->material = Material{{0.5f, 0.5f, 0.5f, 1}, "rock"};
    swarm->place = [&members](ImpostorSwarm& shown) {
        shown.positions.clear();
        shown.seeds.clear();
        for (std::size_t i = 0; i < members.size(); ++i) {
            shown.positions.push_back(members[i].at);
            shown.seeds.push_back({i, members[i].seed});
        }
    };
    auto seen = [&] {
        world->RunFrames(1);
        Pixels pixels;
        EXPECT_TRUE(backend->RenderToPixels(640, 360, pixels));
        std::map<std::uint32_t, int> redOf;
        for (const Member& m : members) {
            Vector3 centre = world->mainCamera()->WorldToScreenPoint(m.at);
            redOf[m.seed] = At(pixels, static_cast<int>(centre.x), static_cast<int>(centre.y)).r;
        }
        return redOf;
    };
    const std::map<std::uint32_t, int> before = seen();
    auto [darkest, brightest] =
        std::minmax_element(before.begin(), before.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GT(darkest->second, 30) << "every member is drawn";
    EXPECT_GT(brightest->second, darkest->second + 15) << "the members' shades differ";

    members.erase(members.begin());
    members.erase(members.begin() + 4, members.begin() + 6);
    const std::map<std::uint32_t, int> after = seen();
    ASSERT_EQ(after.size(), 13u);
    for (const auto& [seed, red] : after)
        EXPECT_NEAR(red, before.at(seed), 1) << "the member seeded " << seed;
}

// A star's glow lies behind the bodies about it: it leaves a body in front of the star's
// plane and one behind it alike, so a belt crossing that plane shows no edge.
TEST_F(SdlBackendTest, AGlowLeavesTheBodiesInFrontOfAndBehindItsStarAlike) {
    Open();
    AddCamera();
    SceneObject* star = world->CreateObject("glow");
    auto* glow = star->AddComponent<MeshRenderer>();
    glow->mesh = Mesh::Disc;
    glow->meshRadius = 5;
    glow->material = Material{{1, 0.9f, 0.5f, 0.5f}, "", {0, 0, 0, 1}, Look::Glow};
    // Unlit rocks that shine a little themselves, so that only the glow could change them.
    const Vector3 places[] = {{-1.5f, 0, -1}, {1.5f, 0, 1}};
    for (Vector3 at : places) {
        SceneObject* rock = world->CreateObject("rock");
        rock->transform.localPosition = at;
        auto* mesh = rock->AddComponent<MeshRenderer>();
        mesh->mesh = Mesh::Impostor;
        mesh->meshRadius = 0.3f;
        mesh->material = Material{{0.6f, 0.55f, 0.5f, 1}, "rock", {0.3f, 0.3f, 0.3f, 1}};
    }
    auto render = [&](bool glowing, Rgb(&seen)[2], Rgb& sky) {
        star->SetActive(glowing);
        world->RunFrames(2);
        Pixels pixels;
        ASSERT_TRUE(backend->RenderToPixels(640, 360, pixels));
        for (int i = 0; i < 2; ++i) {
            Vector3 centre = world->mainCamera()->WorldToScreenPoint(places[i]);
            seen[i] = At(pixels, static_cast<int>(centre.x), static_cast<int>(centre.y));
        }
        sky = At(pixels, 320, 200);
    };
    Rgb lit[2], plain[2], glowSky, darkSky;
    render(true, lit, glowSky);
    render(false, plain, darkSky);
    EXPECT_GT(glowSky.r, darkSky.r + 40) << "no glow about the star";
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(lit[i].r, plain[i].r, 6) << (i ? "behind" : "in front of") << " the star";
        EXPECT_NEAR(lit[i].b, plain[i].b, 6) << (i ? "behind" : "in front of") << " the star";
    }
}

TEST_F(SdlBackendTest, ASquashedWindowStillDrawsAndReadsBack) {
    Open();
    SceneObject* camera = world->CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    world->Frame();
    Pixels pixels;
    EXPECT_TRUE(backend->RenderToPixels(1, 1, pixels));
    EXPECT_EQ(pixels.rgba.size(), 4u);
    EXPECT_FALSE(backend->RenderToPixels(0, 5, pixels));
}

// A finger on the mobile build drags Earth out of the dock: the planet joins the system where
// the finger let go.
TEST_F(SdlBackendTest, AFingerDragsAPlanetOutOfTheDock) {
    Open();
    Globals::version = "mobile";
    RegisterScenes(*world);
    world->LoadSceneNow("main mobile");
    world->RunFrames(2);
    auto* game = world->Find("Scripts")->GetComponent<GameScript>();
    Camera* camera = world->mainCamera();
    SceneObject* earth = world->Find("Earth");
    ASSERT_TRUE(earth && camera);
    Vector3 from = camera->WorldToScreenPoint(earth->transform.position());
    auto normal = [](Vector3 screen) {
        return std::pair<float, float>{screen.x / static_cast<float>(Screen::width),
                                       1 - screen.y / static_cast<float>(Screen::height)};
    };
    auto [fx, fy] = normal(from);
    Finger(SDL_FINGERDOWN, 3, fx, fy);
    world->Frame();
    Finger(SDL_FINGERMOTION, 3, 0.6f, 0.4f);
    world->Frame();
    Finger(SDL_FINGERMOTION, 3, 0.7f, 0.3f);
    world->Frame();
    Finger(SDL_FINGERUP, 3, 0.7f, 0.3f);
    world->RunFrames(2);
    ASSERT_EQ(game->numPlanets, 2);
    Vector3 dropped = camera->WorldToScreenPoint(game->planets[1]->transform().position());
    EXPECT_NEAR(dropped.x, 0.7f * 640, 25);
    EXPECT_NEAR(dropped.y, 0.7f * 360, 25);
}

}  // namespace
}  // namespace orrery

namespace orrery {
namespace {

// The camera's overlay layer is drawn over the scene: a red body on it shows through a blue
// star that stands between it and the camera, and is hidden by the star without the overlay.
TEST_F(SdlBackendTest, TheOverlayLayerIsDrawnOverABodyInFrontOfIt) {
    Open();
    AddCamera();
    SceneObject* star = world->CreateObject("star");
    auto* surface = star->AddComponent<MeshRenderer>();
    surface->material = Material{{0.1f, 0.2f, 1, 1}, "star", {0, 0, 0, 1}, Look::Star};
    surface->meshRadius = 6;
    SceneObject* item = world->CreateObject("item");
    item->layer = 5;
    item->transform.localPosition = {0, 0, 8};
    auto* mesh = item->AddComponent<MeshRenderer>();
    mesh->material = Material{{1, 0.1f, 0.1f, 1}, "", {1, 0, 0, 1}};
    mesh->meshRadius = 1;
    for (int overlay : {-1, 5}) {
        world->mainCamera()->overlayLayer = overlay;
        world->RunFrames(1);
        Pixels pixels;
        ASSERT_TRUE(backend->RenderToPixels(640, 360, pixels));
        Rgb seen = At(pixels, 320, 180);  // the middle of the view, where both bodies are
        if (overlay < 0)
            EXPECT_GT(seen.b, seen.r) << "the star hides the body behind it";
        else
            EXPECT_GT(seen.r, seen.b) << "the overlay shows over the star";
    }
}

}  // namespace
}  // namespace orrery

namespace orrery {
namespace {

void PushKey(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    SdlBackend::PushEvent(e);
}

TEST_F(SdlBackendTest, AHeldKeysRepeatsAreNoNewPressesAndMinusAndShiftAreKeys) {
    Open();
    PushKey(SDL_KEYDOWN, SDLK_MINUS);
    world->Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Minus));
    for (int i = 0; i < 3; ++i) {
        PushKey(SDL_KEYDOWN, SDLK_MINUS, true);
        world->Frame();
        EXPECT_FALSE(Input::GetKeyDown(Key::Minus)) << "repeat " << i;
        EXPECT_FALSE(Input::AnyKeyPressed());
        EXPECT_TRUE(Input::GetKey(Key::Minus));
    }
    PushKey(SDL_KEYUP, SDLK_MINUS);
    PushKey(SDL_KEYDOWN, SDLK_RSHIFT);
    PushKey(SDL_KEYDOWN, SDLK_KP_MINUS);
    world->Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Minus)) << "the keypad's minus is the same key";
    EXPECT_TRUE(Input::ShiftHeld());
}

TEST_F(SdlBackendTest, TheFocusRingShowsRoundTheFocusedButtonAndLeavesItsFaceAlone) {
    Open();
    AddCamera();
    SceneObject* object = world->CreateObject("button");
    auto* image = object->AddComponent<Image>();
    image->anchor = Anchor::BottomLeft;
    image->offset = {320, 180};
    image->size = {160, 60};
    image->color = {0.15f, 0.2f, 0.35f, 1};
    auto* button = object->AddComponent<Button>();
    button->anchor = image->anchor, button->offset = image->offset, button->size = image->size;
    button->onClick = [] {};
    world->RunFrames(1);
    auto amber = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; };
    auto ringPixels = [&] {
        Pixels pixels;
        EXPECT_TRUE(backend->RenderToPixels(640, 360, pixels));
        int ring = 0, inside = 0;
        for (int y = 130; y < 230; ++y) {
            for (int x = 220; x < 420; ++x) {
                bool onFace = x > 242 && x < 398 && y > 152 && y < 208;
                (onFace ? inside : ring) += amber(At(pixels, x, y));
            }
        }
        EXPECT_EQ(inside, 0) << "the ring keeps off the button's face";
        return ring;
    };
    EXPECT_EQ(ringPixels(), 0) << "no ring before a key moves the focus";
    world->keyboardFocus().Move(*world, false);
    world->RunFrames(1);
    // Two long sides and two short ones, three pixels thick, a little outside the button.
    EXPECT_GT(ringPixels(), 2 * 3 * (160 + 60));
}

}  // namespace
}  // namespace orrery
