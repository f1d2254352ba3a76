#pragma once
// The renderer's shaders, GLSL ES 3.00 bodies; the renderer puts the version line in front
// ("#version 300 es" or, on desktop OpenGL 3.3, "#version 330 core").

namespace orrery::shaders {

// How a light fades with distance, out to its range; every stage of every shader has it.
inline constexpr const char* kLightFall = R"(
float LightFall(float dist, float range) {
    if (dist >= range || dist <= 0.0) return 0.0;
    float x = dist / range;
    return (1.0 - x * x) / (1.0 + 25.0 * x * x);
}
)";

// Lights: xyz position and range, rgb colour times intensity.
inline constexpr const char* kLighting = R"(
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform int uLightCount;
uniform float uAmbient;
vec3 Lighting(vec3 p, vec3 n) {
    vec3 sum = vec3(uAmbient);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - p;
        float dist = length(d);
        float fall = LightFall(dist, uLightPos[i].w);
        if (fall <= 0.0) continue;
        sum += uLightColor[i].rgb * max(dot(n, d / dist), 0.0) * fall;
    }
    return sum;
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(uModel) * aNormal);
    vLocal = aPos;
    vUv = aUv;
    gl_Position = uProj * uView * world;
}
)";

// Modes: 0 flat colour, 1 lit surface painted by the colour, 2 lit surface in its own
// colours, 3 a star's glowing surface, 4 planetary rings, 5 an expanding shell, 6 a cloud layer.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
uniform sampler2D uSurface;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uEye;
uniform int uMode;
uniform float uSpin;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    vec2 uv = vec2(vUv.x + uSpin, vUv.y);
    if (uMode == 0) {
        fragColor = uColor;
    } else if (uMode == 1 || uMode == 2) {
        vec3 albedo = texture(uSurface, uv).rgb;
        if (uMode == 1) albedo *= uColor.rgb * 1.35;
        vec3 lit = albedo * Lighting(vWorld, n) + uEmission;
        // A thin rim of atmosphere on the lit side.
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
        lit += uColor.rgb * rim * 0.25 * clamp(length(Lighting(vWorld, n)) - uAmbient, 0.0, 1.0);
        fragColor = vec4(lit, uColor.a);
    } else if (uMode == 3) {
        float cells = texture(uSurface, uv).r;
        float facing = max(dot(n, toEye), 0.0);
        float limb = 0.45 + 0.55 * pow(facing, 0.5);
        vec3 c = uColor.rgb * (0.55 + 0.9 * cells) * limb;
        c += vec3(1.0, 0.97, 0.9) * pow(facing, 3.0) * 0.35 * length(uColor.rgb);
        fragColor = vec4(c, 1.0);
    } else if (uMode == 4) {
        float r = length(vLocal.xy);
        float bands = 0.55 + 0.25 * sin(r * 90.0) + 0.2 * sin(r * 37.0 + 1.3);
        float alpha = smoothstep(0.5, 0.56, r) * (1.0 - smoothstep(0.94, 1.0, r));
        alpha *= step(0.73, r) * 0.25 + 0.75;  // a darker gap
        vec3 lit = uColor.rgb * bands * (0.35 + 0.9 * Lighting(vWorld, vec3(0.0, 0.0, -1.0)));
        fragColor = vec4(lit, uColor.a * alpha);
    } else if (uMode == 5) {
        float facing = abs(dot(n, toEye));
        float rim = pow(1.0 - facing, 2.5);
        fragColor = vec4(uColor.rgb * (0.25 + 1.6 * rim), uColor.a * (0.15 + rim));
    } else {
        vec4 cloud = texture(uSurface, uv);
        vec3 lit = cloud.rgb * Lighting(vWorld, n);
        fragColor = vec4(lit, cloud.a);
    }
}
)";

// Camera-facing quads, one instance each: xyz centre and radius, and a colour.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aSphere;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPad;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 centre = uView * vec4(aSphere.xyz, 1.0);
    vec2 corner = aCorner * uPad;
    vCorner = corner;
    vColor = aColor;
    gl_Position = uProj * (centre + vec4(corner * aSphere.w, 0.0, 0.0));
}
)";

// Modes: 1 a soft glow (particles, halos, stars), 2 a black hole with its bright ring.
inline constexpr const char* kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uMode;
out vec4 fragColor;
void main() {
#ifdef POINTS
    vec2 corner = vec2(gl_PointCoord.x * 2.0 - 1.0, 1.0 - gl_PointCoord.y * 2.0);
#else
    vec2 corner = vCorner;
#endif
    float r2 = dot(corner, corner);
    float r = sqrt(r2);
    if (r > 1.0) discard;
    if (uMode == 1) {
        float core = max(1.0 - r2 * 6.0, 0.0);
        float t = 1.0 - r;
        float glow = t * t;
        fragColor = vec4(vColor.rgb, min(vColor.a * (glow + core), 1.0));
    } else {
        float hole = 1.0 - smoothstep(0.34, 0.4, r);
        float ring = exp(-pow((r - 0.47) / 0.06, 2.0));
        float haze = pow(max(1.0 - r, 0.0), 1.5) * 0.5;
        vec3 hot = vec3(1.0, 0.62, 0.25) * ring * 1.6 + vec3(0.55, 0.3, 0.9) * haze;
        float alpha = max(hole, clamp(ring + haze, 0.0, 1.0));
        fragColor = vec4(hot * (1.0 - hole), alpha);
    }
}
)";

// Glows as points, one vertex each, for the many small ones (particles, the starfield): a
// point costs the rasteriser far less than two triangles. The fragment shader is the
// billboards' with POINTS.
inline constexpr const char* kPointVertex = R"(
layout(location = 1) in vec4 aSphere;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPixelsPerUnit;
out vec4 vColor;
void main() {
    vec4 centre = uView * vec4(aSphere.xyz, 1.0);
    gl_Position = uProj * centre;
    gl_PointSize = clamp(2.0 * aSphere.w * uPixelsPerUnit / max(centre.z, 0.01), 1.0, 128.0);
    vColor = aColor;
}
)";

// Small bodies a few pixels across, by the hundred thousand: each is lit once, at its centre,
// by its two lights, and a pixel only turns the sphere's normal towards them. Over a body this
// small the light's direction and fall-off do not change enough to see. A software driver sets
// up every output of every point, so the outputs are few: each light's direction in the view's
// axes, as long as the light's fall-off there, and the body's shade.
inline constexpr const char* kRockPointVertex = R"(
layout(location = 1) in vec3 aCentre;
layout(location = 3) in float aRadius;
layout(location = 4) in float aShade;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPixelsPerUnit;
uniform vec4 uLightPos[8];
uniform int uLightCount;
flat out vec4 vLight0;  // xyz to the first light, w the shade
flat out vec3 vLight1;
vec3 Towards(int i, vec3 centre) {
    if (i >= uLightCount) return vec3(0.0);
    vec3 d = uLightPos[i].xyz - centre;
    float dist = length(d);
    float fall = LightFall(dist, uLightPos[i].w);
    if (fall <= 0.0) return vec3(0.0);
    return mat3(uView) * d * (fall / dist);
}
void main() {
    vec4 centre = uView * vec4(aCentre, 1.0);
    gl_Position = uProj * centre;
    gl_PointSize = max(2.0 * aRadius * uPixelsPerUnit / max(centre.z, 0.01), 1.0);
    vLight0 = vec4(Towards(0, aCentre), 0.75 + 0.5 * aShade);
    vLight1 = Towards(1, aCentre);
}
)";

inline constexpr const char* kRockPointFragment = R"(
flat in vec4 vLight0;
flat in vec3 vLight1;
uniform vec4 uColor;
uniform vec4 uLightColor[8];
uniform float uAmbient;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec2 c = vec2(gl_PointCoord.x * 2.0 - 1.0, 1.0 - gl_PointCoord.y * 2.0);
    float r2 = dot(c, c);
    if (r2 > 1.0) discard;
    vec3 n = vec3(c, -sqrt(1.0 - r2));
    vec3 light = vec3(uAmbient) + uLightColor[0].rgb * max(dot(n, vLight0.xyz), 0.0) +
                 uLightColor[1].rgb * max(dot(n, vLight1), 0.0);
    fragColor = vec4(uColor.rgb * vLight0.w * light + uEmission, 1.0);
}
)";

// The small bodies' points as painted on the processor (point_painter.hpp), one rectangle of
// pixels an instance: each pixel takes its colour and the depth of the point that won it.
inline constexpr const char* kPaintedPointsVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
uniform vec2 uScreen;
void main() {
    vec2 at = mix(aRect.xy, aRect.zw, aCorner * 0.5 + 0.5);
    gl_Position = vec4(at / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kPaintedPointsFragment = R"(
uniform highp usampler2D uPainted;
out vec4 fragColor;
void main() {
    uvec2 texel = texelFetch(uPainted, ivec2(gl_FragCoord.xy), 0).rg;
    if (texel.y == 0xffffffffu) discard;
    gl_FragDepth = uintBitsToFloat(texel.y);
    uvec3 rgb = (uvec3(texel.x) >> uvec3(0u, 8u, 16u)) & 0xffu;
    fragColor = vec4(vec3(rgb) / 255.0, 1.0);
}
)";

// Small bodies big on screen, traced per pixel on camera-facing quads with a rocky surface from
// the surfaces' array. The quad stands at the sphere's front, so its flat depth lets the depth
// test run before shading.
inline constexpr const char* kRockSphereVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aSphere;
layout(location = 2) in vec4 aLook;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPixelsPerUnit;
out vec2 vCorner;
flat out vec3 vCentre;
flat out float vRadius;
flat out vec2 vLook;
flat out float vLod;
void main() {
    vec4 centre = uView * vec4(aSphere.xyz, 1.0);
    vCorner = aCorner;
    vCentre = aSphere.xyz;
    vRadius = aSphere.w;
    vLook = aLook.xy;
    float pixels = aSphere.w * uPixelsPerUnit / max(centre.z, 0.01);
    vLod = max(0.0, log2(256.0 / max(6.2831853 * pixels, 1.0)));
    float near = max(centre.z - aSphere.w, 0.31);
    float k = near / max(centre.z, 0.31);
    vec3 front = vec3(centre.xy + aCorner * aSphere.w * 1.05, centre.z) * k;
    gl_Position = uProj * vec4(front, 1.0);
}
)";

inline constexpr const char* kRockSphereFragment = R"(
in vec2 vCorner;
flat in vec3 vCentre;
flat in float vRadius;
flat in vec2 vLook;
flat in float vLod;
uniform mat3 uViewToWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform mediump sampler2DArray uSurfaces;
uniform float uSurfaceLayer;
out vec4 fragColor;
void main() {
    vec2 c = vCorner * 1.05;
    float r2 = dot(c, c);
    if (r2 > 1.0) discard;
    vec3 n = normalize(uViewToWorld * vec3(c, -sqrt(1.0 - r2)));
    vec3 p = vCentre + n * vRadius;
    vec2 uv = vec2(atan(n.z, n.x) / 6.2831853 + vLook.y, asin(clamp(n.y, -1.0, 1.0)) / 3.14159265 + 0.5);
    float ground = textureLod(uSurfaces, vec3(uv, uSurfaceLayer), vLod).r;
    // The surface's mean is near one half: the shade keeps the body's brightness where the
    // points had it.
    vec3 albedo = uColor.rgb * (0.75 + 0.5 * vLook.x) * (0.45 + 1.1 * ground);
    fragColor = vec4(albedo * Lighting(p, n) + uEmission, 1.0);
}
)";

inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uProj * uView * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kRibbonFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    if (vText > 0.5) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.02);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        fragColor = vColor;
    }
}
)";

// Planets and stars as spheres traced on camera-facing quads, all of them in one instanced
// draw: per instance the centre and radius, the colour, and the look (surface layer, mode,
// spin, the layer the body is on). The depth written is the sphere's own.
inline constexpr const char* kGlobeVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aSphere;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLook;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPixelsPerUnit;
out vec2 vCorner;
out vec4 vColor;
out vec3 vCentre;
out float vRadius;
out vec4 vLook;
out float vLod;
void main() {
    vec4 centre = uView * vec4(aSphere.xyz, 1.0);
    vCorner = aCorner;
    vColor = aColor;
    vCentre = aSphere.xyz;
    vRadius = aSphere.w;
    vLook = aLook;
    float pixels = aSphere.w * uPixelsPerUnit / max(centre.z, 0.01);
    vLod = max(0.0, log2(256.0 / max(6.2831853 * pixels, 1.0)));
    // The quad stands at the sphere's front, shrunk towards the eye so that it covers on
    // screen what the sphere does; the depth written is the sphere's own.
    float near = max(centre.z - aSphere.w, 0.31);
    float k = near / max(centre.z, 0.31);
    vec3 front = vec3(centre.xy + aCorner * aSphere.w * 1.05, centre.z) * k;
    gl_Position = uProj * vec4(front, 1.0);
}
)";

// Modes: 1 a surface painted by the colour, 2 a surface in its own colours, 3 a star, 4 a
// surface in its own colours under a cloud layer.
inline constexpr const char* kGlobeFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vCentre;
in float vRadius;
in vec4 vLook;
in float vLod;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uViewToWorld;
uniform vec3 uEye;
uniform mediump sampler2DArray uSurfaces;
uniform float uCloudLayer;
uniform float uStarLayer;
uniform vec4 uLightPos[16];
uniform vec4 uLightColor[16];
uniform int uLightCount;
uniform float uAmbient;
out vec4 fragColor;
vec3 Lit(vec3 p, vec3 n, float layer) {
    vec3 sum = vec3(uAmbient);
    for (int i = 0; i < uLightCount; ++i) {
        if (uLightColor[i].w >= 0.0 && abs(uLightColor[i].w - layer) > 0.5) continue;
        vec3 d = uLightPos[i].xyz - p;
        float dist = length(d);
        float fall = LightFall(dist, uLightPos[i].w);
        if (fall <= 0.0) continue;
        sum += uLightColor[i].rgb * max(dot(n, d / dist), 0.0) * fall;
    }
    return sum;
}
void main() {
    vec2 c = vCorner * 1.05;
    float r2 = dot(c, c);
    if (r2 > 1.0) discard;
    vec3 viewNormal = vec3(c, -sqrt(1.0 - r2));
    vec3 n = normalize(uViewToWorld * viewNormal);
    vec3 p = vCentre + n * vRadius;
    vec4 clip = uProj * (uView * vec4(p, 1.0));
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    vec2 uv = vec2(atan(n.z, n.x) / 6.2831853 + vLook.z, asin(clamp(n.y, -1.0, 1.0)) / 3.14159265 + 0.5);
    int mode = int(vLook.y + 0.5);
    vec3 toEye = normalize(uEye - p);
    float facing = max(dot(n, toEye), 0.0);
    if (mode == 3) {
        float cells = textureLod(uSurfaces, vec3(uv, uStarLayer), vLod).r;
        float limb = 0.45 + 0.55 * pow(facing, 0.5);
        vec3 s = vColor.rgb * (0.55 + 0.9 * cells) * limb;
        s += vec3(1.0, 0.97, 0.9) * pow(facing, 3.0) * 0.35 * length(vColor.rgb);
        fragColor = vec4(s, 1.0);
        return;
    }
    vec3 albedo = textureLod(uSurfaces, vec3(uv, vLook.x), vLod).rgb;
    if (mode == 1) albedo *= vColor.rgb * 1.35;
    vec3 light = Lit(p, n, vLook.w);
    vec3 colour = albedo * light;
    if (mode == 4) {
        vec2 drift = vec2(uv.x * 1.0 + vLook.z * 0.6 + 0.3, uv.y);
        vec4 cloud = textureLod(uSurfaces, vec3(drift, uCloudLayer), vLod);
        colour = mix(colour, cloud.rgb * light, cloud.a);
    }
    // A thin rim of atmosphere on the lit side.
    float rim = pow(1.0 - facing, 3.0);
    colour += vColor.rgb * rim * 0.3 * clamp(length(light) - uAmbient, 0.0, 1.0);
    fragColor = vec4(colour, 1.0);
}
)";

}  // namespace orrery::shaders
