uniform highp usampler2D uPainted;
out vec4 fragColor;
void main() {
    uvec2 texel = texelFetch(uPainted, ivec2(gl_FragCoord.xy), 0).rg;
    if (texel.y == 0xffffffffu) discard;
    gl_FragDepth = uintBitsToFloat(texel.y);
    uvec3 rgb = (uvec3(texel.x) >> uvec3(0u, 8u, 16u)) & 0xffu;
    fragColor = vec4(vec3(rgb) / 255.0, 1.0);
}
