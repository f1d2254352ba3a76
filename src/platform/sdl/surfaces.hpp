#pragma once
// Planet and star surfaces made by code at start-up, by the material's texture name, as
// longitude-latitude maps. Each comes with how the renderer treats its colours.
#include <cstdint>
#include <string>
#include <vector>

namespace orrery {

struct Surface {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Tinted: the map is a pattern of brightness that the material's colour paints, so one
    // map serves every body of its kind. Otherwise the map has its own colours (Earth).
    bool tinted = true;
    // Drawn under the "clouds" layer, which drifts over it.
    bool clouded = false;
};

// The names the renderer knows: "rocky", "cratered", "banded", "icy", "earth", "clouds"
// (Earth's cloud layer, white with coverage in alpha), "cloudy" (a veiled planet), "star",
// "rock" (asteroids) and "ice" (comets); "planet" and any other name get "rocky".
std::vector<Surface> MakeSurfaces(int width, int height);

// Seamless value noise over the sphere's points, for shading that needs no map.
float Noise3(float x, float y, float z);
float Fbm3(float x, float y, float z, int octaves);

}  // namespace orrery
