// What the renderer remembers of particles: a banded emitter (a comet's tail) is one band from
// its emitter back along its way, narrowing and fading, and none of it is drawn as dots.
#include "platform/sdl/effects_history.hpp"

#include <gtest/gtest.h>

namespace orrery {
namespace {

// Makes the draw list of one frame with a single emitter in it. The id stays 7 from frame to
// frame, which is how the history joins the frames together and how TailOf finds the emitter.
DrawList EmitterAt(float time, Vector3 at, ParticleShape shape) {
    DrawList list;
    list.time = time;
    list.deltaTime = 1.0f / 60;
    ParticlesDraw draw;
    draw.id = 7;
    draw.position = at;
    draw.settings.shape = shape;
    draw.settings.direction = {1, 0, 0};
    // The particles go 1.5 units a second along +x. In the first test the emitter moves 0.02 a
    // frame the other way, 1.2 a second, so over 29 frames the gap can grow to about 1.3 units,
    // well above the 0.5 asked for.
    draw.settings.startSpeed = 1.5f;
    draw.settings.startSize = 0.1f;
    draw.settings.emissionRate = 60;
    list.particles.push_back(draw);
    return list;
}

TEST(EffectsHistory, ABandRunsFromItsEmitterAndNarrowsAndFadesAlongItsWay) {
    EffectsHistory history;
    float time = 0;
    // The loop leaves the time one frame past the last advance, yet the head must still lie where
    // the emitter was last seen, at -0.58.
    for (int frame = 0; frame < 30; ++frame, time += 1.0f / 60)
        history.Advance(EmitterAt(time, {-0.02f * frame, 0, 0}, ParticleShape::Band));
    std::vector<TailPoint> tail;
    history.TailOf(7, time, tail);
    ASSERT_GT(tail.size(), 20u);
    EXPECT_EQ(tail.front().position, Vector3(-0.02f * 29, 0, 0)) << "the band starts at the head";
    for (std::size_t i = 1; i < tail.size(); ++i) {
        EXPECT_LE(tail[i].width, tail[i - 1].width) << i;
        EXPECT_LE(tail[i].color.a, tail[i - 1].color.a) << i;
        EXPECT_GE(tail[i].position.x, tail[i - 1].position.x) << "it streams along +x " << i;
    }
    EXPECT_GT(tail.back().position.x - tail.front().position.x, 0.5f) << "a tail, not a dot";
    std::vector<Sprite> sprites;
    history.Sprites(time, sprites);
    EXPECT_TRUE(sprites.empty()) << "a band is not drawn as dots";
}

TEST(EffectsHistory, DotsHaveNoBand) {
    EffectsHistory history;
    // Only the shape and the resting emitter differ from the test above, and the results turn
    // round: no band, but sprites.
    for (int frame = 0; frame < 10; ++frame)
        history.Advance(EmitterAt(frame / 60.0f, {0, 0, 0}, ParticleShape::Dots));
    std::vector<TailPoint> tail;
    history.TailOf(7, 10 / 60.0f, tail);
    EXPECT_TRUE(tail.empty());
    std::vector<Sprite> sprites;
    history.Sprites(10 / 60.0f, sprites);
    EXPECT_FALSE(sprites.empty());
}

}  // namespace
}  // namespace orrery
