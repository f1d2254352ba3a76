#pragma once
// A headless run of the game's own scenes, as the lab's commands drive them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lab/json_reader.hpp"
#include "app/lab/lab_limits.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/json_writer.hpp"
#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "play/game_script.hpp"

namespace orrery::lab {

// The most frames a script may ask for.
inline constexpr long long kMaxFrames = LabLimits::kFrames;

struct SessionOptions {
    std::string platform = "mobile";
    float frameTime = 1.0f / 60.0f;
    std::vector<float> frameTimes;  // the first frames' own durations
    std::optional<std::uint32_t> seed;
    int screenWidth = Screen::kStartWidth;
    int screenHeight = Screen::kStartHeight;
    float pixelRatio = 1;
};

// The fields every script shares: "seed", any 32-bit integer, signed or not, and "frameTime",
// seconds above 0. Throw a ScriptError naming the field.
std::optional<std::uint32_t> ReadSeed(const FieldReader& f);
float ReadFrameTime(const FieldReader& f);
// "pixelRatio": pixels to a point of the interface, above 0 and at most 8.
float ReadPixelRatio(const FieldReader& f);

class Session {
  public:
    explicit Session(const SessionOptions& options);
    ~Session();

    World& world() { return *world_; }
    HeadlessBackend& backend() { return backend_; }
    // The controller of the active play scene, or none outside play.
    GameScript* game() const;
    void LoadScene(const std::string& name) { world_->LoadSceneNow(name); }

  private:
    HeadlessBackend backend_;
    std::unique_ptr<World> world_;
};

// The bodies of the live scene, as the lab prints them.
void WritePlanets(JsonWriter& json, const GameScript& game);

template <class Particle>
void WriteParticle(JsonWriter& json, const Particle& p) {
    json.BeginObject()
        .Field("x", p.x)
        .Field("y", p.y)
        .Field("z", p.z)
        .Field("vx", p.vx)
        .Field("vy", p.vy)
        .EndObject();
}

template <class Particle>
void WriteParticles(JsonWriter& json, const char* key, const std::vector<Particle*>& bodies) {
    json.Key(key).BeginArray();
    for (const Particle* p : bodies)
        WriteParticle(json, *p);
    json.EndArray();
}

inline void WriteParticles(JsonWriter& json, const char* key, const AsteroidList& bodies) {
    json.Key(key).BeginArray();
    for (const Asteroid& a : bodies)
        WriteParticle(json, a);
    json.EndArray();
}

}  // namespace orrery::lab
