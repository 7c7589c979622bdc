#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {
namespace {

#define STUNTLINE_FULLSCREEN_VS                                              \
    "out vec2 v_uv;\n"                                                       \
    "void main() {\n"                                                        \
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n" \
    "    v_uv = p;\n"                                                        \
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"                     \
    "}\n"

}

const ShaderSource kBloomPrefilterShader = {
    "bloom-prefilter", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_threshold;
uniform float u_knee;
uniform int u_decode;
vec3 Tap(vec2 uv) {
    vec3 c = texture(u_source, uv).rgb;
    return u_decode == 1 ? pow(c, vec3(2.2)) : min(c, vec3(64.0));
}
void main() {
    vec3 c = 0.25 * (Tap(v_uv + u_texel * vec2(-1.0, -1.0)) + Tap(v_uv + u_texel * vec2(1.0, -1.0)) +
                     Tap(v_uv + u_texel * vec2(-1.0, 1.0)) + Tap(v_uv + u_texel * vec2(1.0, 1.0)));
    float brightness = max(c.r, max(c.g, c.b));
    float soft = clamp(brightness - u_threshold + u_knee, 0.0, 2.0 * u_knee);
    soft = soft * soft / (4.0 * u_knee + 1e-4);
    float contribution = max(soft, brightness - u_threshold) / max(brightness, 1e-4);
    o_color = vec4(c * contribution, 1.0);
}
)"};

const ShaderSource kBloomDownShader = {
    "bloom-down", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;
uniform vec2 u_texel;
void main() {
    vec3 c = texture(u_source, v_uv).rgb * 0.5;
    c += texture(u_source, v_uv + u_texel * vec2(-1.0, -1.0)).rgb * 0.125;
    c += texture(u_source, v_uv + u_texel * vec2(1.0, -1.0)).rgb * 0.125;
    c += texture(u_source, v_uv + u_texel * vec2(-1.0, 1.0)).rgb * 0.125;
    c += texture(u_source, v_uv + u_texel * vec2(1.0, 1.0)).rgb * 0.125;
    o_color = vec4(c, 1.0);
}
)"};

const ShaderSource kBloomUpShader = {
    "bloom-up", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;
uniform vec2 u_texel;
void main() {
    vec3 c = texture(u_source, v_uv).rgb * 4.0;
    c += texture(u_source, v_uv + u_texel * vec2(-1.0, 0.0)).rgb * 2.0;
    c += texture(u_source, v_uv + u_texel * vec2(1.0, 0.0)).rgb * 2.0;
    c += texture(u_source, v_uv + u_texel * vec2(0.0, -1.0)).rgb * 2.0;
    c += texture(u_source, v_uv + u_texel * vec2(0.0, 1.0)).rgb * 2.0;
    c += texture(u_source, v_uv + u_texel * vec2(-1.0, -1.0)).rgb;
    c += texture(u_source, v_uv + u_texel * vec2(1.0, -1.0)).rgb;
    c += texture(u_source, v_uv + u_texel * vec2(-1.0, 1.0)).rgb;
    c += texture(u_source, v_uv + u_texel * vec2(1.0, 1.0)).rgb;
    o_color = vec4(c / 16.0, 1.0);
}
)"};

const ShaderSource kCompositeShader = {
    "composite", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform int u_bloomOn;
uniform float u_bloomIntensity;
uniform int u_mode;
uniform float u_exposure;
uniform int u_vignette;
vec3 Tonemap(vec3 x) {
    x *= 0.8;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec4 scene = texture(u_scene, v_uv);
    vec3 c = scene.rgb;
    vec3 bloom = u_bloomOn == 1 ? texture(u_bloom, v_uv).rgb * u_bloomIntensity : vec3(0.0);
    if (u_mode == 2) {
        // The image is already encoded; bloom goes on in linear light and comes back.
        c = pow(clamp(pow(c, vec3(2.2)) + bloom, 0.0, 1.0), vec3(1.0 / 2.2));
    } else {
        c = (c + bloom) * u_exposure;
        c = u_mode == 0 ? Tonemap(c) : clamp(c, 0.0, 1.0);
        c = pow(c, vec3(1.0 / 2.2));
    }
    if (u_vignette == 1) {
        vec2 d = v_uv - 0.5;
        c *= 1.0 - 0.35 * dot(d, d) * 1.6;
    }
    // Half a step of noise hides banding in the sky's gradient.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    c += (noise - 0.5) / 255.0;
    o_color = vec4(c, scene.a);
}
)"};

const ShaderSource kOverlayShader = {
    "overlay",
    R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)",
    R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)"};

}
