// Camera-facing quads, one instance each: xyz centre and radius, and a colour.
layout(location = ATTR_POSITION) in vec2 aCorner;
layout(location = ATTR_SPHERE) in vec4 aSphere;
layout(location = ATTR_COLOR) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uPad;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 centre = uView * vec4(aSphere.xyz, 1.0);
    vec2 corner = aCorner * uPad;
    vCorner = corner;
    vColor = aColor;
    gl_Position = uProj * (centre + vec4(corner * aSphere.w, 0.0, 0.0));
}
