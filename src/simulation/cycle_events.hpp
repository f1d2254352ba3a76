#pragma once
// What an integration cycle removed, in the order it happened. The cycle applies at once what
// its later pairs test (the lists, the merged mass and velocity, a star's class size); the
// rest (effects, sounds, looks, statistics) is shown from these events after the cycles, in
// their order, so every random draw and count comes as it would one body at a time.
#include <cstdint>

#include "platform/math.hpp"

namespace orrery {

class Planet;
class Comet;

struct CycleEvent {
    enum class Kind : std::uint8_t {
        kMerge,              // `survivor` took in `planet`
        kSwallowedAsteroid,  // a planet swallowed an asteroid
        kSwallowedComet,     // a planet swallowed `comet`
        kEscapedPlanet,      // `planet` went beyond the escape distance
        kEscapedAsteroid,
        kEscapedComet,
    };
    Kind kind;
    // The removed planet; its object is destroyed when the event is shown.
    Planet* planet = nullptr;
    Planet* survivor = nullptr;
    Comet* comet = nullptr;
    // A merge: where the absorbed planet and the survivor stood, and the survivor's new mass.
    Vector3 absorbedAt{0.0f};
    Vector3 survivorAt{0.0f};
    float mass = 0;
    // An asteroid's removal left the list empty.
    bool lastAsteroid = false;
};

}  // namespace orrery
