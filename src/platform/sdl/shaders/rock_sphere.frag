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
    vec2 uv = SurfaceUv(n, vLook.y);
    float ground = textureLod(uSurfaces, vec3(uv, uSurfaceLayer), vLod).r;
    // The surface's mean is near one half: the shade keeps the body's brightness where the
    // points had it.
    vec3 albedo = uColor.rgb * (0.75 + 0.5 * vLook.x) * (0.45 + 1.1 * ground);
    fragColor = vec4(albedo * Lighting(p, n) + uEmission, 1.0);
}
