#include "platform/sdl/surfaces.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orrery {

namespace {

constexpr float kPi = 3.14159265f;

std::uint32_t Hash(int x, int y, int z) {
    auto h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
             static_cast<std::uint32_t>(y) * 0xd8163841u ^
             static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Lattice(int x, int y, int z) {
    return static_cast<float>(Hash(x, y, z) & 0xffffu) / 65535.0f;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)};
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A point of the unit sphere for a map pixel: u around the equator, v from pole to pole.
void SpherePoint(int px, int py, int w, int h, float& x, float& y, float& z) {
    float lon = (static_cast<float>(px) + 0.5f) / static_cast<float>(w) * 2 * kPi;
    float lat = ((static_cast<float>(py) + 0.5f) / static_cast<float>(h) - 0.5f) * kPi;
    x = std::cos(lat) * std::cos(lon);
    y = std::sin(lat);
    z = std::cos(lat) * std::sin(lon);
}

// Bowls with raised rims at a few hashed places.
float Craters(float x, float y, float z, int count, std::uint32_t seed) {
    float shade = 0;
    for (int i = 0; i < count; ++i) {
        float cx = Lattice(i, 1, static_cast<int>(seed)) * 2 - 1;
        float cy = Lattice(i, 2, static_cast<int>(seed)) * 2 - 1;
        float cz = Lattice(i, 3, static_cast<int>(seed)) * 2 - 1;
        float len = std::sqrt(cx * cx + cy * cy + cz * cz) + 1e-6f;
        cx /= len, cy /= len, cz /= len;
        float size = 0.05f + 0.18f * Lattice(i, 4, static_cast<int>(seed)) *
                                 Lattice(i, 5, static_cast<int>(seed));
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz)) / size;
        if (d < 1) shade -= 0.35f * (1 - d * d);
        if (d >= 0.85f && d < 1.15f) shade += 0.25f * (1 - std::abs(d - 1) / 0.15f);
    }
    return shade;
}

using Painter = Rgb (*)(float x, float y, float z);

Rgb Rocky(float x, float y, float z) {
    float n = Fbm3(x * 3, y * 3, z * 3, 5);
    float fine = Fbm3(x * 12 + 7, y * 12, z * 12, 3);
    float v = 0.55f + 0.6f * (n - 0.5f) + 0.2f * (fine - 0.5f);
    return {v, v * 0.97f, v * 0.93f};
}

Rgb Cratered(float x, float y, float z) {
    float n = Fbm3(x * 4, y * 4, z * 4, 4);
    float v = 0.6f + 0.35f * (n - 0.5f) + Craters(x, y, z, 60, 7);
    return {v, v, v};
}

Rgb Banded(float x, float y, float z) {
    float warp = Fbm3(x * 2, y * 6, z * 2, 4) - 0.5f;
    float lat = y + 0.12f * warp;
    float bands = 0.5f + 0.5f * std::sin(lat * 22.0f) * std::cos(lat * 7.0f);
    float swirl = Fbm3(x * 8, y * 20, z * 8, 3);
    float v = 0.62f + 0.32f * (bands - 0.5f) + 0.12f * (swirl - 0.5f);
    // A storm in the southern bands.
    float sx = x - 0.6f, sy = y + 0.35f, sz = z - 0.6f;
    float storm = std::exp(-(sx * sx * 18 + sy * sy * 90 + sz * sz * 18));
    return {v + 0.25f * storm, v - 0.05f * storm, v - 0.15f * storm};
}

Rgb Icy(float x, float y, float z) {
    float n = Fbm3(x * 2.5f, y * 2.5f, z * 2.5f, 4);
    float bands = 0.5f + 0.5f * std::sin(y * 9.0f + n * 2);
    float v = 0.78f + 0.12f * (bands - 0.5f) + 0.1f * (n - 0.5f);
    return {v, v, v};
}

Rgb Cloudy(float x, float y, float z) {
    float n = Fbm3(x * 3 + 1, y * 5, z * 3, 5);
    float v = 0.8f + 0.25f * (n - 0.5f);
    return {v, v * 0.98f, v * 0.92f};
}

Rgb Earth(float x, float y, float z) {
    float land = Fbm3(x * 2.2f + 3, y * 2.2f, z * 2.2f, 6);
    float polar = std::abs(y);
    const Rgb deep{0.02f, 0.09f, 0.3f}, shallow{0.05f, 0.25f, 0.55f};
    const Rgb green{0.12f, 0.38f, 0.12f}, desert{0.6f, 0.5f, 0.3f}, ice{0.92f, 0.95f, 0.98f};
    Rgb colour;
    if (land < 0.52f) {
        colour = Mix(deep, shallow, (land - 0.3f) / 0.22f);
    } else {
        float dry = Fbm3(x * 5, y * 5 + 2, z * 5, 3);
        colour = Mix(green, desert, (dry - 0.45f) * 3 + (0.3f - polar));
    }
    if (polar > 0.86f) colour = Mix(colour, ice, (polar - 0.86f) * 12);
    return colour;
}

Rgb Star(float x, float y, float z) {
    float cells = Fbm3(x * 9, y * 9, z * 9, 3);
    float v = 0.85f + 0.3f * (cells - 0.5f);
    return {v, v, v};
}

Rgb Rock(float x, float y, float z) {
    float n = Fbm3(x * 5, y * 5, z * 5, 4);
    float v = 0.5f + 0.6f * (n - 0.5f);
    return {v, v, v};
}

Rgb Ice(float x, float y, float z) {
    float n = Fbm3(x * 4, y * 4, z * 4, 3);
    float v = 0.85f + 0.2f * (n - 0.5f);
    return {v, v, v};
}

Surface Paint(const char* name, Painter painter, bool tinted, int w, int h) {
    Surface s{name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4)), tinted};
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            float x, y, z;
            SpherePoint(px, py, w, h, x, y, z);
            Rgb c = painter(x, y, z);
            std::size_t at = static_cast<std::size_t>((py * w + px) * 4);
            s.rgba[at] = Byte(c.r);
            s.rgba[at + 1] = Byte(c.g);
            s.rgba[at + 2] = Byte(c.b);
            s.rgba[at + 3] = 255;
        }
    }
    return s;
}

Surface Clouds(int w, int h) {
    Surface s{"clouds", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4)),
              false};
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            float x, y, z;
            SpherePoint(px, py, w, h, x, y, z);
            float n = Fbm3(x * 3 + 11, y * 6, z * 3, 6);
            float cover = std::clamp((n - 0.5f) * 3.0f, 0.0f, 1.0f);
            std::size_t at = static_cast<std::size_t>((py * w + px) * 4);
            s.rgba[at] = s.rgba[at + 1] = s.rgba[at + 2] = 255;
            s.rgba[at + 3] = Byte(cover * 0.9f);
        }
    }
    return s;
}

}  // namespace

float Noise3(float x, float y, float z) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
        iz = static_cast<int>(std::floor(z));
    float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy)),
          fz = Smooth(z - static_cast<float>(iz));
    auto plane = [&](int dz) {
        float a = Lerp(Lattice(ix, iy, iz + dz), Lattice(ix + 1, iy, iz + dz), fx);
        float b = Lerp(Lattice(ix, iy + 1, iz + dz), Lattice(ix + 1, iy + 1, iz + dz), fx);
        return Lerp(a, b, fy);
    };
    return Lerp(plane(0), plane(1), fz);
}

float Fbm3(float x, float y, float z, int octaves) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise3(x, y, z);
        norm += amplitude;
        x = x * 2.03f + 17.1f, y = y * 2.03f + 3.7f, z = z * 2.03f + 9.2f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

std::vector<Surface> MakeSurfaces(int w, int h) {
    std::vector<Surface> surfaces;
    surfaces.push_back(Paint("rocky", Rocky, true, w, h));
    surfaces.push_back(Paint("cratered", Cratered, true, w, h));
    surfaces.push_back(Paint("banded", Banded, true, w, h));
    surfaces.push_back(Paint("icy", Icy, true, w, h));
    surfaces.push_back(Paint("cloudy", Cloudy, true, w, h));
    surfaces.push_back(Paint("earth", Earth, false, w, h));
    surfaces.back().clouded = true;
    surfaces.push_back(Clouds(w, h));
    surfaces.push_back(Paint("star", Star, true, w, h));
    surfaces.push_back(Paint("rock", Rock, true, w, h));
    surfaces.push_back(Paint("ice", Ice, true, w, h));
    return surfaces;
}

}  // namespace orrery
