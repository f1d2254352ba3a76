// Glows as points, one vertex each, for the many small ones (particles, the starfield): a
// point costs the rasteriser far less than two triangles. The fragment shader is the
// glows' with POINTS.
layout(location = ATTR_SPHERE) in vec4 aSphere;
layout(location = ATTR_COLOR) in vec4 aColor;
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
