layout(location = ATTR_POSITION) in vec2 aPos;
layout(location = ATTR_UV) in vec2 aUv;
layout(location = ATTR_COLOR) in vec4 aColor;
layout(location = ATTR_TEXT) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
