// One mesh in the mode the renderer names (shading.hpp): a flat colour, a lit surface painted
// by the colour or in its own colours, a star, rings, an expanding shell or a cloud layer.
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
    if (uMode == MODE_FLAT) {
        fragColor = uColor;
    } else if (uMode == MODE_TINTED || uMode == MODE_OWN_COLOURS) {
        vec3 albedo = texture(uSurface, uv).rgb;
        if (uMode == MODE_TINTED) albedo *= uColor.rgb * 1.35;
        vec3 light = Lighting(vWorld, n);
        vec3 lit = albedo * light + uEmission;
        lit += AtmosphereRim(uColor.rgb, max(dot(n, toEye), 0.0), light);
        fragColor = vec4(lit, uColor.a);
    } else if (uMode == MODE_STAR) {
        float cells = texture(uSurface, uv).r;
        fragColor = vec4(StarShade(uColor.rgb, cells, max(dot(n, toEye), 0.0)), 1.0);
    } else if (uMode == MODE_RINGS) {
        float r = length(vLocal.xy);
        float bands = 0.55 + 0.25 * sin(r * 90.0) + 0.2 * sin(r * 37.0 + 1.3);
        float alpha = smoothstep(0.5, 0.56, r) * (1.0 - smoothstep(0.94, 1.0, r));
        alpha *= step(0.73, r) * 0.25 + 0.75;  // a darker gap
        vec3 lit = uColor.rgb * bands * (0.35 + 0.9 * Lighting(vWorld, vec3(0.0, 0.0, -1.0)));
        fragColor = vec4(lit, uColor.a * alpha);
    } else if (uMode == MODE_SHELL) {
        float facing = abs(dot(n, toEye));
        float rim = pow(1.0 - facing, 2.5);
        fragColor = vec4(uColor.rgb * (0.25 + 1.6 * rim), uColor.a * (0.15 + rim));
    } else {  // MODE_CLOUDS
        vec4 cloud = texture(uSurface, uv);
        vec3 lit = cloud.rgb * Lighting(vWorld, n);
        fragColor = vec4(lit, cloud.a);
    }
}
