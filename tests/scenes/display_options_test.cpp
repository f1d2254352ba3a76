// The display options as the scenes take them: reduced motion halves the showcase's drift and
// the brightness of merge bursts and supernova shells, high contrast recolours the interface,
// and with neither the scenes are as they always were.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/attract.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/random.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"
#include "scenes/contrast.hpp"
#include "scenes/scenes.hpp"
#include "simulation/display_options.hpp"
#include "simulation/globals.hpp"
#include "simulation/platform_rules.hpp"

namespace orrery {
namespace {

// A scene of the game on the headless backend, built with the options as they stand.
struct Scene {
    explicit Scene(const std::string& name) : backend(1.0f / 60.0f) {
        ResetServices();
        Random::InitState(5);
        world = std::make_unique<World>(backend);
        RegisterScenes(*world);
        world->LoadSceneNow(name);
    }
    HeadlessBackend backend;
    std::unique_ptr<World> world;
};

// The first showcase planet's place after a number of frames.
Vector3 ShowcaseAfter(int frames) {
    Scene scene("attract");
    scene.world->RunFrames(frames);
    const auto& showcase = scene.world->Find("Attract")->GetComponent<Attract>()->showcase();
    EXPECT_FALSE(showcase.empty());
    return showcase.empty() ? Vector3(0.0f) : showcase.front()->transform().position();
}

TEST(DisplayOptions, ReducedMotionHalvesTheShowcasesDriftAndKeepsItsDraws) {
    constexpr int kFrames = 40;
    Vector3 start = ShowcaseAfter(13);  // the first spawn, a frame after 0.2 s
    Vector3 usual = ShowcaseAfter(13 + kFrames) - start;
    DisplayOptions::reducedMotion = true;
    Vector3 reduced = ShowcaseAfter(13 + kFrames) - ShowcaseAfter(13);
    EXPECT_NEAR(usual.z, -0.03f * kFrames, 1e-4f);
    EXPECT_NEAR(reduced.z, usual.z / 2, 1e-4f);
    EXPECT_NEAR(reduced.x, usual.x / 2, 1e-5f) << "the same draws, at half the pace";
}

TEST(DisplayOptions, ReducedMotionDrawsBurstsAndShellsAtHalfTheirBrightness) {
    struct Looks {
        float burst, shell;
    };
    auto looks = [] {
        Scene scene(PlatformNamed("mobile").playScene);
        auto* game = scene.world->Find("Scripts")->GetComponent<GameScript>();
        auto* burst = game->explosion->GetComponent<Particles>();
        auto* shell = game->sun->GetComponent<Planet>()->supernova->GetComponent<MeshRenderer>();
        return Looks{burst->startColor.a, shell->material.color.a};
    };
    Looks usual = looks();
    DisplayOptions::reducedMotion = true;
    Looks reduced = looks();
    EXPECT_EQ(reduced.burst, usual.burst / 2);
    EXPECT_EQ(reduced.shell, usual.shell / 2);
}

TEST(DisplayOptions, HighContrastMakesTextWhiteButtonsOneStrongColourAndPanelsOpaque) {
    for (const char* name : {"intro web", "main web", "credits"}) {
        Scene usual(name);
        DisplayOptions::highContrast = true;
        Scene contrast(name);
        DisplayOptions::highContrast = false;
        std::size_t texts = 0, buttons = 0;
        for (Text* text : contrast.world->FindAll<Text>()) {
            EXPECT_EQ(text->color, kContrastText) << name << ": " << text->gameObject().name;
            ++texts;
        }
        for (Button* button : contrast.world->FindAll<Button>()) {
            if (auto* image = button->gameObject().GetComponent<Image>()) {
                EXPECT_EQ(image->color, kContrastButton)
                    << name << ": " << button->gameObject().name;
            }
            ++buttons;
        }
        EXPECT_GT(texts, 0u) << name;
        EXPECT_GT(buttons, 0u) << name;
        // Without the option the interface keeps the colours the scene gave it.
        bool translucent = false;
        for (Image* image : usual.world->FindAll<Image>())
            translucent |= image->color.a < 1 && image->gameObject().GetComponent<Button>();
        EXPECT_TRUE(translucent) << name << ": the usual buttons let the stars through";
    }
    DisplayOptions::highContrast = true;
    Scene play("main web");
    auto* readout = play.world->Find("Readout Panel")->GetComponent<Image>();
    EXPECT_EQ(readout->color.a, 1) << "the panel under the readout is opaque";
    auto* strip = play.world->Find("Dock Strip")->GetComponent<Image>();
    EXPECT_LT(strip->color.a, 1) << "the dock's strip, with nothing written on it, stays as it is";
}

}  // namespace
}  // namespace orrery
