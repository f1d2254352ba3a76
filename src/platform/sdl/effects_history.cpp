#include "platform/sdl/effects_history.hpp"

#include <algorithm>
#include <cmath>

namespace orrery {

namespace {
constexpr float kMinTrailStep = 0.06f;  // units between remembered points
constexpr int kMaxParticlesPerEmitter = 600;
// An emitter that leaves the list keeps its particles until they die out, as a burst would.
constexpr float kLingerSeconds = 3;
// A tail's width at its head, in particle sizes: about as wide as the dots it replaces spread.
constexpr float kTailWidth = 3;
}  // namespace

float EffectsHistory::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void EffectsHistory::Advance(const DrawList& list) {
    float now = list.time;
    float dt = std::clamp(list.deltaTime, 0.0f, 0.1f);
    std::unordered_map<DrawId, bool> seen;
    for (const TrailDraw& trail : list.trails) {
        auto& points = trails_[trail.id];
        seen[trail.id] = true;
        // The newest point is the head, which follows the body; a point stays behind each time
        // the head has come far enough from the last one kept.
        std::size_t n = points.size();
        if (n < 2 || Distance(points[n - 2].position, trail.position) > kMinTrailStep) {
            points.push_back({trail.position, now});
        } else {
            points.back() = {trail.position, now};
        }
        while (!points.empty() && now - points.front().time > trail.time)
            points.pop_front();
    }
    std::erase_if(trails_, [&](const auto& entry) { return !seen.count(entry.first); });

    for (const ParticlesDraw& draw : list.particles) {
        Emitter& emitter = emitters_[draw.id];
        emitter.lastSeen = now;
        emitter.band = draw.settings.shape == ParticleShape::Band;
        if (emitter.band)
            Shed(draw, emitter, now);
        else
            Emit(draw, emitter, now, dt);
    }
    for (auto& [id, emitter] : emitters_) {
        for (Particle& p : emitter.particles)
            p.position += p.velocity * dt;
        std::erase_if(emitter.particles,
                      [now](const Particle& p) { return now - p.born > p.life; });
    }
    std::erase_if(emitters_, [now](const auto& entry) {
        return now - entry.second.lastSeen > kLingerSeconds;
    });
}

void EffectsHistory::Emit(const ParticlesDraw& draw, Emitter& emitter, float now, float dt) {
    const Particles& s = draw.settings;
    if (s.startLifetime <= 0 || s.emissionRate <= 0) {
        emitter.owed = 0;
        return;
    }
    emitter.owed += s.emissionRate * dt;
    Vector3 axis =
        Magnitude(s.direction) > 0 ? draw.rotation * Normalized(s.direction) : Vector3(0.0f);
    float scale = std::max(std::abs(draw.scale.x), std::abs(draw.scale.y));
    Vector3 origin = draw.position + draw.rotation * (s.emitterOffset * draw.scale);
    float spread = s.spread * kDeg2Rad;
    while (emitter.owed >= 1) {
        emitter.owed -= 1;
        if (static_cast<int>(emitter.particles.size()) >= kMaxParticlesPerEmitter) continue;
        Vector3 random{Uniform() * 2 - 1, Uniform() * 2 - 1, Uniform() * 2 - 1};
        Vector3 dir;
        if (Magnitude(axis) > 0) {
            dir = Normalized(axis + random * std::tan(spread));
        } else {
            dir = Normalized(random);
        }
        float speed = s.startSpeed * (0.6f + 0.8f * Uniform());
        float age = Uniform() * dt;  // spread over the frame, not bunched at its start
        float life = s.startLifetime * (0.7f + 0.6f * Uniform());
        float size = s.startSize * (0.7f + 0.6f * Uniform()) * scale;
        Particle p{origin + dir * speed * age, dir * speed, now - age, life, size, s.startColor};
        emitter.particles.push_back(p);
    }
}

void EffectsHistory::Shed(const ParticlesDraw& draw, Emitter& emitter, float now) {
    const Particles& s = draw.settings;
    emitter.origin = draw.position + draw.rotation * (s.emitterOffset * draw.scale);
    if (s.startLifetime <= 0 || s.emissionRate <= 0) return;
    if (static_cast<int>(emitter.particles.size()) >= kMaxParticlesPerEmitter) return;
    Vector3 axis =
        Magnitude(s.direction) > 0 ? draw.rotation * Normalized(s.direction) : Vector3(0.0f);
    float scale = std::max(std::abs(draw.scale.x), std::abs(draw.scale.y));
    emitter.particles.push_back({emitter.origin, axis * s.startSpeed, now, s.startLifetime,
                                 s.startSize * scale, s.startColor});
}

void EffectsHistory::TailOf(DrawId id, float now, std::vector<TailPoint>& out) const {
    out.clear();
    auto found = emitters_.find(id);
    if (found == emitters_.end() || !found->second.band) return;
    const Emitter& emitter = found->second;
    const std::vector<Particle>& shed = emitter.particles;
    // The newest particle leaves from the emitter: the band starts there.
    Color head = shed.empty() ? Color{} : shed.back().color;
    float width = shed.empty() ? 0 : kTailWidth * shed.back().size;
    out.push_back({emitter.origin, width, head});
    for (auto p = shed.rbegin(); p != shed.rend(); ++p) {
        float t = std::clamp((now - p->born) / p->life, 0.0f, 1.0f);
        Color c = p->color;
        c.a *= (1 - t) * std::sqrt(1 - t);
        out.push_back({p->position, kTailWidth * p->size * (1 - t), c});
    }
}

const std::deque<TrailPoint>* EffectsHistory::TrailOf(DrawId id) const {
    auto found = trails_.find(id);
    return found == trails_.end() ? nullptr : &found->second;
}

void EffectsHistory::Sprites(float now, std::vector<Sprite>& out) const {
    for (const auto& [id, emitter] : emitters_) {
        if (emitter.band) continue;
        for (const Particle& p : emitter.particles) {
            float t = std::clamp((now - p.born) / p.life, 0.0f, 1.0f);
            Color c = p.color;
            c.a *= (1 - t) * (1 - t);
            out.push_back({Vector4(p.position, p.size * (1 - 0.5f * t)), c});
        }
    }
}

std::size_t EffectsHistory::particleCount() const {
    std::size_t n = 0;
    for (const auto& [id, emitter] : emitters_)
        n += emitter.particles.size();
    return n;
}

}  // namespace orrery
