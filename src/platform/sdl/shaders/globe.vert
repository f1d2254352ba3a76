// Planets and stars as spheres traced on camera-facing quads, all of them in one instanced
// draw: per instance the centre and radius, the colour, and the look (surface layer, mode,
// spin, the layer the body is on). The depth written is the sphere's own.
layout(location = ATTR_POSITION) in vec2 aCorner;
layout(location = ATTR_SPHERE) in vec4 aSphere;
layout(location = ATTR_COLOR) in vec4 aColor;
layout(location = ATTR_LOOK) in vec4 aLook;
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
