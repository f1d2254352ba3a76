// A soft glow (particles, halos, stars) or a black hole with its bright ring, on a billboard
// or, with POINTS, on a GL point.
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
    if (uMode == GLOW_SOFT) {
        float core = max(1.0 - r2 * 6.0, 0.0);
        float t = 1.0 - r;
        float glow = t * t;
        fragColor = vec4(vColor.rgb, min(vColor.a * (glow + core), 1.0));
    } else {  // GLOW_BLACK_HOLE
        float hole = 1.0 - smoothstep(0.34, 0.4, r);
        float ring = exp(-pow((r - 0.47) / 0.06, 2.0));
        float haze = pow(max(1.0 - r, 0.0), 1.5) * 0.5;
        vec3 hot = vec3(1.0, 0.62, 0.25) * ring * 1.6 + vec3(0.55, 0.3, 0.9) * haze;
        float alpha = max(hole, clamp(ring + haze, 0.0, 1.0));
        fragColor = vec4(hot * (1.0 - hole), alpha);
    }
}
