#pragma once
// What trails and particle emitters remember between frames, kept by the renderer under each
// item's handle. Particles draw from a generator of their own, never from the game's shared
// one, so drawing cannot change a simulation.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.hpp"

namespace orrery {

struct TrailPoint {
    Vector3 position;
    float time;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float born;
    float life;
    float size;
    Color color;
};

// One camera-facing sprite: centre, size, colour.
struct Sprite {
    Vector4 centreAndSize;
    Color color;
};

// One point along a band of particles: where it is, how wide and in what colour.
struct TailPoint {
    Vector3 position;
    float width;
    Color color;
};

class EffectsHistory {
  public:
    // Brings every trail and emitter up to this frame; forgets the ones no longer listed.
    void Advance(const DrawList& list);
    const std::deque<TrailPoint>* TrailOf(DrawId id) const;
    // Every live particle of the dotted emitters as a sprite, fading and shrinking with age.
    void Sprites(float now, std::vector<Sprite>& out) const;
    // A banded emitter's band from its emitter to its oldest particle; empty when unknown.
    void TailOf(DrawId id, float now, std::vector<TailPoint>& out) const;
    std::size_t particleCount() const;

  private:
    struct Emitter {
        std::vector<Particle> particles;
        float owed = 0;  // fraction of a particle carried to the next frame
        float lastSeen = 0;
        bool band = false;
        Vector3 origin{0.0f};
    };
    void Emit(const ParticlesDraw& draw, Emitter& emitter, float now, float dt);
    // A band sheds one particle a frame straight along its axis: the band's own shape.
    void Shed(const ParticlesDraw& draw, Emitter& emitter, float now);
    float Uniform();  // [0, 1)

    std::unordered_map<DrawId, std::deque<TrailPoint>> trails_;
    std::unordered_map<DrawId, Emitter> emitters_;
    std::uint32_t state_ = 0x9e3779b9u;
};

}  // namespace orrery
