#pragma once
// A live system as a file: every planet, star, asteroid and comet with its exact state, and the
// time step, in the scenario format that `orrery-lab run` reads. Floats are written in the
// shortest form that reads back to the same bits, so a saved system starts again exactly as it
// was. Reading checks the whole file before anything is changed, and refuses what would hang
// or blow up the simulation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/json_fields.hpp"
#include "frontend/particle_blocks.hpp"
#include "platform/math.hpp"

namespace orrery {

class GameState;
class Planet;
class ParticleLists;
class World;

struct PlanetState {
    std::string title;
    bool isStar = false;
    float mass = 0, scale = 0.2f;
    std::optional<float> radius;  // none: the body's own set-up gives it 3 x scale
    bool novad = false;
    std::optional<Vector3> color;  // of its material; none: the template's
    float x = 0, y = 0, z = 0, vx = 0, vy = 0;
    // The name of its surface, such as "earth"; none: the plain one of its kind.
    std::optional<std::string> surface{};
};

struct ParticleState {
    float x = 0, y = 0, z = 0, vx = 0, vy = 0;
};
using ParticleBlocks = Blocks<ParticleState>;

struct SystemState {
    std::optional<std::string> platform;
    float deltaT = -0.02f;
    int cyclesPerDraw = 1;
    Vector2 camOffset{0.0f};
    std::vector<PlanetState> planets;  // entry 0 is the reference body
    ParticleBlocks asteroids, comets;
};

// What a system may hold. Beyond these the single-precision simulation loses its meaning or
// its time: a body a million units out has no fraction left to move by.
struct SystemLimits {
    static constexpr float kCoordinate = 1e6f;
    static constexpr float kSpeed = 1e6f;
    static constexpr float kMass = 1e10f;
    static constexpr float kScale = 1e3f;
    static constexpr float kRadius = 3e3f;
    static constexpr float kDeltaT = 1e6f;
    static constexpr float kColor = 1e3f;
    static constexpr std::size_t kSurfaceName = 32;
    static constexpr int kCyclesPerDraw = 1000;
    static constexpr std::size_t kPlanets = 10000;
    static constexpr std::size_t kParticles = 1000000;  // asteroids
    // Comets: with the planets and the asteroids, the bodies the lab takes in one run, so that
    // whatever the game saves, the lab runs too.
    static constexpr std::size_t kComets = 90000;
    // The longest a body's line is written: 5 numbers of at most 15 characters, the field
    // names, and the separators; a planet has 8 more fields, its colour and its surface name.
    static constexpr std::size_t kParticleBytes = 120;
    static constexpr std::size_t kPlanetBytes = 400;
    // Room for the most bodies written in full, and their planets' titles. The saver refuses
    // what would be longer, so that what the game saves, the game opens.
    static constexpr std::size_t kFileBytes = 160u << 20;
    static_assert(kFileBytes > (kParticles + kComets) * kParticleBytes + kPlanets * kPlanetBytes);
    // Values of the whole file, counted as it is parsed, so that a file of empty objects
    // cannot take the memory before the counts above are checked: the object and 5 numbers of
    // every asteroid and comet, and at most 17 values of every planet.
    static constexpr std::size_t kJsonValues = 16 + kPlanets * 17 + (kParticles + kComets) * 6;
};

// One body of a scenario object; throws a FieldError naming the field, or naming a field that
// is neither the body's nor one of alsoKnown.
PlanetState ReadPlanetState(const FieldReader& f,
                            std::initializer_list<std::string_view> alsoKnown = {});
ParticleState ReadParticleState(const FieldReader& f,
                                std::initializer_list<std::string_view> alsoKnown = {});
// The system's fields of a scenario object (the time step, the view centre and the bodies);
// the platform and any other field are left to the caller. The asteroids and comets are those
// lists took while the text was parsed, when it took them.
SystemState ReadSystemFields(const FieldReader& f, ParticleLists* lists = nullptr);
// A whole system file's text, platform included.
SystemState ReadSystem(const std::string& text);
// A system file from disk, at most kFileBytes; throws a FieldError that names the file.
SystemState ReadSystemFile(const std::string& path);

// What the game starts from with --scenario: a saved system, or a scenario of the lab, whose
// seed (0 to 2^32-1) is taken, whose frameTime is accepted and left (the live game keeps its
// own clock), and whose steps are skipped.
struct ScenarioStart {
    SystemState system;
    std::optional<std::uint32_t> seed;
};
ScenarioStart ReadScenarioFile(const std::string& path);

// The live system of a play scene, on the platform it runs.
SystemState CaptureSystem(const GameState& game);
// The system as a scenario file; throws a FieldError when it holds what a file cannot carry
// (a number beyond the limits, which no reader would take back).
std::string WriteSystem(const SystemState& state);

// Gives a planet the state a saved system holds for it.
void ApplyPlanet(Planet& p, const PlanetState& s);

}  // namespace orrery
