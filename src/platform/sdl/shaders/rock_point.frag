flat in vec4 vLight0;
flat in vec3 vLight1;
uniform vec4 uColor;
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec2 c = vec2(gl_PointCoord.x * 2.0 - 1.0, 1.0 - gl_PointCoord.y * 2.0);
    float r2 = dot(c, c);
    if (r2 > 1.0) discard;
    vec3 n = vec3(c, -sqrt(1.0 - r2));
    vec3 light = vec3(AMBIENT) + uLightColor[0].rgb * max(dot(n, vLight0.xyz), 0.0) +
                 uLightColor[1].rgb * max(dot(n, vLight1), 0.0);
    fragColor = vec4(uColor.rgb * vLight0.w * light + uEmission, 1.0);
}
