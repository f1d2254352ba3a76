// Modes: a surface painted by the colour, a surface in its own colours, a star, or a surface
// in its own colours under a cloud layer (shading.hpp).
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
uniform vec4 uLightPos[GLOBE_LIGHTS];
uniform vec4 uLightColor[GLOBE_LIGHTS];
uniform int uLightCount;
out vec4 fragColor;
vec3 Lit(vec3 p, vec3 n, float layer) {
    vec3 sum = vec3(AMBIENT);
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
    vec2 uv = SurfaceUv(n, vLook.z);
    int mode = int(vLook.y + 0.5);
    vec3 toEye = normalize(uEye - p);
    float facing = max(dot(n, toEye), 0.0);
    if (mode == MODE_STAR) {
        float cells = textureLod(uSurfaces, vec3(uv, uStarLayer), vLod).r;
        fragColor = vec4(StarShade(vColor.rgb, cells, facing), 1.0);
        return;
    }
    vec3 albedo = textureLod(uSurfaces, vec3(uv, vLook.x), vLod).rgb;
    if (mode == MODE_TINTED) albedo *= vColor.rgb * 1.35;
    vec3 light = Lit(p, n, vLook.w);
    vec3 colour = albedo * light;
    if (mode == MODE_CLOUDED) {
        vec2 drift = vec2(uv.x * 1.0 + vLook.z * 0.6 + 0.3, uv.y);
        vec4 cloud = textureLod(uSurfaces, vec3(drift, uCloudLayer), vLod);
        colour = mix(colour, cloud.rgb * light, cloud.a);
    }
    colour += AtmosphereRim(vColor.rgb, facing, light);
    fragColor = vec4(colour, 1.0);
}
