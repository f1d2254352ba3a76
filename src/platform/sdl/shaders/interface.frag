in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    if (vText > 1.5) {
        fragColor = texture(uPicture, vUv) * vColor;
    } else if (vText > 0.5) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.02);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        fragColor = vColor;
    }
}
