// Shared by every stage of every program. The renderer puts the version line and its defines
// in front (shading.hpp): the light limits, the shading constants and the attribute locations.

// How a light fades with distance, out to its range.
float LightFall(float dist, float range) {
    if (dist >= range || dist <= 0.0) return 0.0;
    float x = dist / range;
    return (1.0 - x * x) / (1.0 + 25.0 * x * x);
}

// A star's glowing surface: its cells brighten it, its limb darkens, its face shines white.
vec3 StarShade(vec3 color, float cells, float facing) {
    float limb = 0.45 + 0.55 * pow(facing, 0.5);
    vec3 c = color * (0.55 + 0.9 * cells) * limb;
    return c + vec3(1.0, 0.97, 0.9) * pow(facing, 3.0) * 0.35 * length(color);
}

// A thin rim of atmosphere on the lit side.
vec3 AtmosphereRim(vec3 color, float facing, vec3 light) {
    float rim = pow(1.0 - facing, 3.0);
    return color * rim * ATMOSPHERE_RIM * clamp(length(light) - AMBIENT, 0.0, 1.0);
}

// Longitude and latitude of a sphere's normal, as the surfaces lay them out; turned by spin.
vec2 SurfaceUv(vec3 n, float spin) {
    return vec2(atan(n.z, n.x) / 6.2831853 + spin, asin(clamp(n.y, -1.0, 1.0)) / 3.14159265 + 0.5);
}
