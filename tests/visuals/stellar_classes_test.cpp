#include <gtest/gtest.h>

#include "bodies/drag_object.hpp"
#include "support/play_fixture.hpp"
#include "visuals/effects.hpp"
#include "visuals/planet_look.hpp"

namespace orrery {
namespace {

using testing::PlayScene;

// A mass change as a merge makes it: the class's size at once, then its look.
void Grow(Planet& p, float m) {
    p.UpdateMass(m);
    BodyLook::Instance().ShowMass(p, m, p.transform().position());
}

class StellarClassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.Begin();
        star = scene.AddPlanet({.x = 3, .mass = 1, .scale = 1, .isStar = true, .title = "Nova"});
        scene.Settle();
    }
    int Made(const char* name) {
        int n = 0;
        for (auto* r : scene.world->FindAll<MeshRenderer>()) {
            if (r->gameObject().name == name && !r->gameObject().IsTemplate()) ++n;
        }
        return n;
    }
    PlayScene scene;
    Planet* star = nullptr;
};

TEST_F(StellarClassTest, MassSetsSizeColourAndFlareRateByClass) {
    struct Case {
        float mass, scale, flareRate;
        Vector3 colour;
    };
    const Case cases[] = {
        {166600, 0.8f, 5.5f, {1, 0, 0}},             // the first bound
        {0, 0.6330662f, 5.5f, {1, -1.6693387f, 0}},  // below it the first class runs on
        {366300, 1.0f, 17.5f, {1, 1, 0}},            // the third bound
        {566100, 1.5f, 25, {1, 1, 0.67f}},           // the fourth
        {13319999, 5.0f, 80, {0.2f, 0.67f, 0.8f}},   // just below the last, to float precision
    };
    for (const Case& c : cases) {
        star->mass = c.mass;
        Grow(*star, c.mass);
        EXPECT_NEAR(star->scale, c.scale, 1e-5f) << c.mass;
        EXPECT_EQ(star->radius, 3 * star->scale);
        EXPECT_FLOAT_EQ(star->flareRate, c.flareRate) << c.mass;
        Color colour = star->meshRenderer->material.color;
        EXPECT_NEAR(colour.g, c.colour.y, 1e-4f) << c.mass;
        EXPECT_NEAR(colour.b, c.colour.z, 1e-4f) << c.mass;
        EXPECT_EQ(star->transform().localScale, Vector3(star->scale));
        EXPECT_FLOAT_EQ(star->GetComponent<PointLight>()->intensity, 2 * star->scale);
        auto* haloLight = star->newHalo->GetComponent<PointLight>();
        EXPECT_FLOAT_EQ(haloLight->range, 1.6f * star->scale);
        EXPECT_FALSE(star->novad);
    }
    EXPECT_LE(star->scale, 5.0f) << "just below the last bound stays in class 5";
}

TEST_F(StellarClassTest, CollapseMakesOneSupernovaAndOneBlackHole) {
    star->mass = 13320000;
    Grow(*star, star->mass);
    EXPECT_TRUE(star->novad);
    EXPECT_EQ(star->scale, 0.01f);
    EXPECT_EQ(star->radius, 1);
    EXPECT_EQ(star->meshRenderer->material.color, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(star->flareRate, 5) << "the flare rate stays as it was";
    EXPECT_EQ(Made("Supernova"), 1);
    EXPECT_EQ(Made("Black Hole"), 1);
    scene.world->Frame();
    EXPECT_FALSE(star->newHalo) << "the halo goes at collapse";
    EXPECT_FALSE(star->trailRenderer);

    star->scale = 0.5f;
    Grow(*star, 2e7f);
    EXPECT_EQ(star->scale, 0.01f);
    EXPECT_EQ(Made("Supernova"), 1) << "never a second supernova";
    EXPECT_EQ(Made("Black Hole"), 1);
}

TEST_F(StellarClassTest, PlanetsNeverChange) {
    Planet* rock = scene.AddPlanet({.mass = 1, .scale = 0.3f, .title = "Rock"});
    scene.Settle();
    Grow(*rock, 2e7f);
    EXPECT_EQ(rock->scale, 0.3f);
    EXPECT_FALSE(rock->novad);
}

TEST_F(StellarClassTest, BlackHoleSitsBetweenStarAndCameraAndGoesWithTheStar) {
    Grow(*star, 13320000);
    scene.world->Frame();
    BlackHole* hole = scene.world->FindAll<BlackHole>().at(0);
    Vector3 camera = scene.world->mainCamera()->transform().position();
    Vector3 expected =
        star->transform().position() + 0.5f * Normalized(camera - star->transform().position());
    EXPECT_LT(Distance(hole->transform().position(), expected), 1e-5f);
    EXPECT_EQ(BlackHole::LerpByDistance({1, 1, 1}, {1, 1, 1}, 0.5f), Vector3(1, 1, 1));

    Ref<BlackHole> handle = hole;
    scene.game->KillPlanet(star);
    scene.world->RunFrames(2);
    EXPECT_FALSE(handle);
}

TEST_F(StellarClassTest, SupernovaGrowsEachFrameAndLastsTwoSeconds) {
    Grow(*star, 13320000);
    Ref<Supernova> shell = scene.world->FindAll<Supernova>().at(0);
    float start = shell->transform().localScale.x;
    scene.world->Frame();
    EXPECT_FLOAT_EQ(shell->transform().localScale.x, start * 1.1f);
    scene.world->RunFrames(118);
    EXPECT_TRUE(shell);
    scene.world->RunFrames(2);
    EXPECT_FALSE(shell);
}

TEST_F(StellarClassTest, StarsFlareOnTheirFirstFrameAndThenWithinTheirInterval) {
    auto flares = [&] { return scene.world->FindAll<FlareScript>().size(); };
    scene.world->Frame();
    std::size_t afterFirst = flares();
    EXPECT_GE(afterFirst, 2u) << "the sun and the new star flare at once";
    EXPECT_GE(star->nextFlare, star->flareRate / 2 + 0.1f);
    EXPECT_LE(star->nextFlare, star->flareRate);
    Ref<FlareScript> flare = scene.world->FindAll<FlareScript>().back();
    EXPECT_EQ(flare->parentObj.get(), &star->gameObject());
    EXPECT_NEAR(std::hypot(flare->xOffset, flare->yOffset), star->scale / 2, 1e-5f);
    scene.world->Frame();
    EXPECT_EQ(flare->transform().position().z, 0);
    EXPECT_NEAR(flare->transform().position().x, star->x + flare->xOffset, 1e-5f);

    for (const Ref<DockItem>& item : scene.game->dockObjects) {
        if (auto* body = item->GetComponent<Planet>()) {
            EXPECT_EQ(body->curFlareTime, 0) << "dock stars never flare: " << body->title;
        }
    }
    scene.world->RunFrames(3 * 60);
    EXPECT_FALSE(flare) << "flares last three seconds";
}

TEST(CometTail, LifetimeFollowsStrengthUnclamped) {
    PlayScene scene;
    scene.Begin();
    Comet* comet = scene.AddComet(1, 1);
    for (float strength : {1.0f, 3.0f, 10.0f}) {
        ShowTail(*comet, strength, 90);
        EXPECT_FLOAT_EQ(comet->GetComponent<Particles>()->startLifetime, strength / 3 - 1);
    }
    Vector3 tail = comet->transform().rotation() * Vector3(1, 0, 0);
    EXPECT_NEAR(tail.y, -1, 1e-5f) << "opposite the pull";
}

}  // namespace
}  // namespace orrery
