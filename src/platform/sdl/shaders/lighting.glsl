// Lights: xyz position and range, rgb colour times intensity.
uniform vec4 uLightPos[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform int uLightCount;
vec3 Lighting(vec3 p, vec3 n) {
    vec3 sum = vec3(AMBIENT);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - p;
        float dist = length(d);
        float fall = LightFall(dist, uLightPos[i].w);
        if (fall <= 0.0) continue;
        sum += uLightColor[i].rgb * max(dot(n, d / dist), 0.0) * fall;
    }
    return sum;
}
