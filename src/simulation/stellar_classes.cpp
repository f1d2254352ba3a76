// A star's size follows its mass through seven classes; past the last bound it collapses into
// a black hole. The size is what the cycle tests; the look follows from the visuals.
#include <algorithm>

#include "simulation/bodies.hpp"

namespace orrery {

const StarTable& StellarClasses() {
    static const StarTable table{
        Star(166600, 0.8f, {1, 0, 0}, 5),
        Star(266400, 0.9f, {1, 1, 0}, 10),
        Star(366300, 1.0f, {1, 1, 0}, 15),
        Star(566100, 1.5f, {1, 1, 0.67f}, 20),
        Star(1165500, 2.0f, {0.94f, 0.94f, 0.97f}, 30),
        Star(4995000, 3.0f, {0.53f, 0.87f, 0.93f}, 40),
        Star(13320000, 5.0f, {0.2f, 0.67f, 0.8f}, 60),
    };
    return table;
}

std::optional<StellarClass> ClassOf(const StarTable& stars, float m) {
    int k = -1;
    for (std::size_t row = 0; row < stars.size(); ++row) {
        if (static_cast<float>(stars[row].mass) > m) {
            const Star& cur = stars[static_cast<std::size_t>(std::max(k, 0))];
            const Star& next = stars[static_cast<std::size_t>(std::max(k, 0)) + 1];
            float t = (m - static_cast<float>(cur.mass)) / static_cast<float>(next.mass - cur.mass);
            return StellarClass{cur, next, t, cur.size + (next.size - cur.size) * t};
        }
        k = static_cast<int>(row);
    }
    return std::nullopt;
}

void Planet::UpdateMass(float m) {
    if (!isStar) return;
    if (std::optional<StellarClass> c = ClassOf(stars, m)) {
        flareRate = c->cur.flareFreq +
                    (c->next.size - c->cur.size) * (c->next.flareFreq - c->cur.flareFreq);
        scale = c->scale;
        radius = 3 * scale;
        return;
    }
    scale = 0.01f;
    radius = 1;
}

}  // namespace orrery
