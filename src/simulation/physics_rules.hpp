#pragma once
// The physical rules of the cycle, in one place: the kernel's vector forms and the plain loops
// of the collision pass read the same values, so they cannot drift apart.
namespace orrery {

// A body farther than this from the reference body has escaped and leaves the simulation.
inline constexpr float kEscapeDistance = 1000;
// Two planets touch within a tenth of the sum of their radii, and a particle within a tenth of
// the planet's radius. Divided, not multiplied by 0.1, so every build gives the same bits.
inline constexpr float kTouchDivisor = 10;
constexpr float TouchReach(float radius) {
    return radius / kTouchDivisor;
}
// A pull taken at a distance of exactly zero is taken at this one, so that it stays finite.
inline constexpr float kForceFloor = 1e-4f;
// A body faster than the square root of this is slowed to it, in every cycle.
inline constexpr float kSpeedLimitSquared = 2000;

}  // namespace orrery
