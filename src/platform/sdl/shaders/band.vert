layout(location = ATTR_POSITION) in vec3 aPos;
layout(location = ATTR_COLOR) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uProj * uView * vec4(aPos, 1.0);
}
