// The small bodies' points as painted on the processor (point_painter.hpp), one rectangle of
// pixels an instance: each pixel takes its colour and the depth of the point that won it.
layout(location = ATTR_POSITION) in vec2 aCorner;
layout(location = ATTR_SPHERE) in vec4 aRect;
uniform vec2 uScreen;
void main() {
    vec2 at = mix(aRect.xy, aRect.zw, aCorner * 0.5 + 0.5);
    gl_Position = vec4(at / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
