// Small bodies a few pixels across, by the hundred thousand: each is lit once, at its centre,
// by its two lights, and a pixel only turns the sphere's normal towards them. Over a body this
// small the light's direction and fall-off do not change enough to see. A software driver sets
// up every output of every point, so the outputs are few: each light's direction in the view's
// axes, as long as the light's fall-off there, and the body's shade.
layout(location = ATTR_SPHERE) in vec3 aCentre;
layout(location = ATTR_RADIUS) in float aRadius;
layout(location = ATTR_SHADE) in float aShade;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPixelsPerUnit;
uniform vec4 uLightPos[MAX_LIGHTS];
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
