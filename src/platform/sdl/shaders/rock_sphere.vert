// Small bodies big on screen, traced per pixel on camera-facing quads with a rocky surface from
// the surfaces' array. The quad stands at the sphere's front, so its flat depth lets the depth
// test run before shading.
layout(location = ATTR_POSITION) in vec2 aCorner;
layout(location = ATTR_SPHERE) in vec4 aSphere;
layout(location = ATTR_LOOK) in vec4 aLook;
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
