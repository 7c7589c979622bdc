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

// Nothing but a texture read: with rectangles of two triangles, the shape of draw a software rasteriser
// copies on its fast 8-bit path.
#define STUNTLINE_TEXTURE_READ_FS                                            \
    "in vec2 v_uv;\n"                                                        \
    "layout(location = 0) out vec4 o_color;\n"                               \
    "uniform sampler2D u_source;\n"                                          \
    "void main() {\n"                                                        \
    "    o_color = texture(u_source, v_uv);\n"                               \
    "}\n"

}

// Switches: DECODE (the source is an encoded LDR image), SAMPLES (0, or the source is a multisampled
// texture with that many samples, read a pixel at a time).
const ShaderSource kBloomPrefilterShader = {
    "bloom-prefilter", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform float u_threshold;
uniform float u_knee;
vec3 Limit(vec3 c) {
#if DECODE
    return pow(c, vec3(2.2));
#else
    return min(c, vec3(64.0));
#endif
}
#if SAMPLES
uniform sampler2DMS u_sourceSamples;
// Four pixels spread over the 4 x 4 block under this one, a different sample of each.
vec3 Average() {
    ivec2 base = ivec2(gl_FragCoord.xy) * 4;
    ivec2 last = textureSize(u_sourceSamples) - 1;
    vec3 sum = Limit(texelFetch(u_sourceSamples, min(base + ivec2(0, 0), last), 0).rgb);
    sum += Limit(texelFetch(u_sourceSamples, min(base + ivec2(2, 1), last), 1 % SAMPLES).rgb);
    sum += Limit(texelFetch(u_sourceSamples, min(base + ivec2(1, 3), last), 2 % SAMPLES).rgb);
    sum += Limit(texelFetch(u_sourceSamples, min(base + ivec2(3, 2), last), 3 % SAMPLES).rgb);
    return sum * 0.25;
}
#else
uniform sampler2D u_source;
uniform vec2 u_texel;
vec3 Tap(vec2 uv) {
    return Limit(texture(u_source, uv).rgb);
}
// Four filtered taps cover the 4 x 4 block of pixels under this one.
vec3 Average() {
    return 0.25 * (Tap(v_uv + u_texel * vec2(-1.0, -1.0)) + Tap(v_uv + u_texel * vec2(1.0, -1.0)) +
                   Tap(v_uv + u_texel * vec2(-1.0, 1.0)) + Tap(v_uv + u_texel * vec2(1.0, 1.0)));
}
#endif
void main() {
    vec3 c = Average();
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

// Switches: MODE (0 tone map an HDR image, 1 clamp an HDR image, 2 an encoded image), BLOOM, VIGNETTE,
// SAMPLES (0, or the image is a multisampled texture of the output's size, resolved here).
const ShaderSource kCompositeShader = {
    "composite", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
#if SAMPLES
uniform sampler2DMS u_sceneSamples;
vec4 Scene() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        sum += texelFetch(u_sceneSamples, p, i);
    }
    return sum / float(SAMPLES);
}
#else
uniform sampler2D u_scene;
vec4 Scene() {
    return texture(u_scene, v_uv);
}
#endif
uniform sampler2D u_bloom;
uniform float u_bloomIntensity;
uniform float u_exposure;
vec3 Tonemap(vec3 x) {
    x *= 0.8;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec4 scene = Scene();
    vec3 c = scene.rgb;
#if BLOOM
    vec3 bloom = texture(u_bloom, v_uv).rgb * u_bloomIntensity;
#if MODE == 2
    // The image is already encoded; bloom goes on in linear light and comes back.
    c = pow(clamp(pow(c, vec3(2.2)) + bloom, 0.0, 1.0), vec3(1.0 / 2.2));
#else
    c += bloom;
#endif
#endif
#if MODE != 2
    c *= u_exposure;
#if MODE == 0
    c = Tonemap(c);
#else
    c = clamp(c, 0.0, 1.0);
#endif
    c = pow(c, vec3(1.0 / 2.2));
#endif
#if VIGNETTE
    vec2 d = v_uv - 0.5;
    c *= 1.0 - 0.56 * dot(d, d);
#endif
#if MODE != 2
    // Half a step of noise hides banding in the sky's gradient when a float image meets 8 bits
    // (interleaved gradient noise); an encoded image was rounded to 8 bits already.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    c += (noise - 0.5) / 255.0;
#endif
    o_color = vec4(c, scene.a);
}
)"};

// Switches: TEXTURED (0: plain colour, no image to sample).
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
#if TEXTURED
    o_color = texture(u_texture, v_uv) * v_color;
#else
    o_color = v_color;
#endif
}
)"};
// The interface layer added over the screen: texel for texel, nothing else, so that a software
// rasteriser takes it for a plain copy.
const ShaderSource kOverlayLayerShader = {
    "overlay-layer",
    R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
uniform vec2 u_screenSize;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)",
    STUNTLINE_TEXTURE_READ_FS};
// The 3D image copied, stretched, to the output: a rectangle of two triangles and nothing but a texture
// read, which a software rasteriser recognises and copies on its fast 8-bit path.
const ShaderSource kCopyShader = {
    "copy",
    R"(
out vec2 v_uv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0),
                                    vec2(0.0, 1.0));
    vec2 p = corners[gl_VertexID];
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
    STUNTLINE_TEXTURE_READ_FS};
// A lit, fogged surface over the whole output: the machine's speed at the work a level frame is made of.
const ShaderSource kProbeShader = {
    "probe", STUNTLINE_FULLSCREEN_VS, R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
uniform vec3 u_light;
void main() {
    vec3 n = normalize(vec3(v_uv - 0.5, 1.0));
    vec3 albedo = texture(u_texture, v_uv * 4.0).rgb;
    float diffuse = max(dot(n, u_light), 0.0);
    float highlight = pow(max(dot(reflect(-u_light, n), vec3(0.0, 0.0, 1.0)), 0.0), 16.0);
    vec3 c = albedo * (0.3 + diffuse) + highlight;
    float fog = exp(-v_uv.y * v_uv.y * 4.0);
    o_color = vec4(mix(vec3(0.7, 0.8, 0.9), c, fog), 1.0);
}
)"};

}
