/*
 * Holds the GLSL text of four programs (scene, shadow, sky and quad), each a name, a vertex stage
 * and a fragment stage whose #if switches pick the variant. Shared functions are macros that
 * expand to string literals, because only adjacent literals join into one constant text. The scene
 * fragment stage works out a colour in linear values, blends fog into it by distance and encodes
 * it last. Encoding before the fog would blend values already bent by the gamma curve. The shadow
 * program has an empty fragment stage and leaves depth alone, placed by the u_lightViewProj that
 * the scene program also uses for its shadow lookup.
 */
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {
namespace {

// Shared by every shader that writes the 3D image: fog and the encoding of the target.
// Switches: FOG (0, 1); OUTPUT (0 linear for an HDR target, 1 tone-mapped sRGB, 2 clamped sRGB).
#define STUNTLINE_OUTPUT_CHUNK                                                                               \
    "uniform vec3 u_fogColor;\n"                                                                             \
    "uniform float u_fogDensity;\n"                                                                          \
    "uniform float u_exposure;\n"                                                                            \
    "float FogFactor(float distance) {\n"                                                                    \
    "    float d = u_fogDensity * distance;\n"                                                               \
    "    return exp(-d * d);\n"                                                                              \
    "}\n"                                                                                                    \
    "vec3 ApplyFog(vec3 color, float distance) {\n"                                                          \
    "#if FOG\n"                                                                                              \
    "    return mix(u_fogColor, color, FogFactor(distance));\n"                                              \
    "#else\n"                                                                                                \
    "    return color;\n"                                                                                    \
    "#endif\n"                                                                                               \
    "}\n"                                                                                                    \
    "vec3 Tonemap(vec3 x) {\n"                                                                               \
    "    x *= 0.8;\n"                                                                                        \
    "    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n"                \
    "}\n"                                                                                                    \
    "vec3 EncodeOutput(vec3 c) {\n"                                                                          \
    "#if OUTPUT == 0\n"                                                                                      \
    "    return c;\n"                                                                                        \
    "#else\n"                                                                                                \
    "    c *= u_exposure;\n"                                                                                 \
    "#if OUTPUT == 1\n"                                                                                      \
    "    c = Tonemap(c);\n"                                                                                  \
    "#else\n"                                                                                                \
    "    c = clamp(c, 0.0, 1.0);\n"                                                                          \
    "#endif\n"                                                                                               \
    "#ifdef FAST_GAMMA\n"                                                                                    \
    "    return sqrt(c);\n"                                                                                  \
    "#else\n"                                                                                                \
    "    return pow(c, vec3(1.0 / 2.2));\n"                                                                  \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "}\n"
}

// Switches besides FOG and OUTPUT: SHADOWS (0 none, 1 one filtered tap, 2 four), POINT_LIGHTS (0..8),
// TEXTURED, UNLIT, VERTEX_LIGHTING (ambient, sun and point lights per vertex; shadows stay per pixel),
// INSTANCED (placement from per-instance attributes instead of uniforms).
const ShaderSource kSceneShader = {
    "scene",
    R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#if INSTANCED
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normalMatrix0;
layout(location = 8) in vec3 a_normalMatrix1;
layout(location = 9) in vec3 a_normalMatrix2;
#define MODEL mat4(a_model0, a_model1, a_model2, a_model3)
#define NORMAL_MATRIX mat3(a_normalMatrix0, a_normalMatrix1, a_normalMatrix2)
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#define MODEL u_model
#define NORMAL_MATRIX u_normalMatrix
#endif
uniform mat4 u_viewProj;
out vec3 v_worldPos;
#if TEXTURED
uniform vec2 u_textureScale;
out vec2 v_uv;
#endif
#if !UNLIT && !VERTEX_LIGHTING
out vec3 v_normal;
#endif
#if SHADOWS
uniform mat4 u_lightViewProj;
uniform float u_shadowNormalOffset;
out vec3 v_shadowCoord;
#endif
#if VERTEX_LIGHTING
uniform vec3 u_cameraPos;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_shininess;
uniform float u_specular;
uniform vec4 u_color;
uniform vec3 u_emission;
#if POINT_LIGHTS > 0
uniform vec3 u_pointPosition[POINT_LIGHTS];
uniform vec3 u_pointColor[POINT_LIGHTS];
uniform float u_pointRange[POINT_LIGHTS];
#endif
// As few interpolated values as will do (each costs set-up time per triangle and work per pixel):
// untextured, the finished colour, with the sun's share apart when shadows may take it away; textured,
// light and highlight apart, and the sun's two shares as amounts of its one colour.
#if TEXTURED
out vec3 v_light;
out vec3 v_highlight;
#if SHADOWS
out vec2 v_sun;
#endif
#else
out vec3 v_lit;
#if SHADOWS
out vec3 v_sunLit;
#endif
#endif
#endif
void main() {
    vec4 world = MODEL * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    vec3 normal = normalize(NORMAL_MATRIX * a_normal);
#if !UNLIT && !VERTEX_LIGHTING
    v_normal = normal;
#endif
#if TEXTURED
    v_uv = a_uv * u_textureScale;
#endif
#if SHADOWS
    // The light's projection is orthographic, so w stays 1.
    v_shadowCoord = (u_lightViewProj * vec4(world.xyz + normal * u_shadowNormalOffset, 1.0)).xyz;
#endif
#if VERTEX_LIGHTING
    vec3 v = normalize(u_cameraPos - world.xyz);
    float ndl = max(dot(normal, u_sunDirection), 0.0);
    vec3 h = normalize(u_sunDirection + v);
    vec3 light = mix(u_ambientGround, u_ambientSky, normal.y * 0.5 + 0.5);
    vec3 highlight = vec3(0.0);
    float sunSpecular = pow(max(dot(normal, h), 0.0), u_shininess) * u_specular * ndl;
    vec3 sunLight = u_sunColor * ndl;
    vec3 sunHighlight = u_sunColor * sunSpecular;
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = u_pointPosition[i] - world.xyz;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float q = dist / u_pointRange[i];
        q *= q;
        float r = clamp(1.0 - q * q, 0.0, 1.0);
        float pl = max(dot(normal, l), 0.0) * r * r / (1.0 + dist * dist);
        light += u_pointColor[i] * pl;
        highlight += u_pointColor[i] * (pow(max(dot(normal, normalize(l + v)), 0.0), u_shininess) * u_specular * pl);
    }
#endif
#if !SHADOWS
    light += sunLight;
    highlight += sunHighlight;
#endif
#if TEXTURED
    v_light = light;
    v_highlight = highlight;
#if SHADOWS
    v_sun = vec2(ndl, sunSpecular);
#endif
#else
    v_lit = u_color.rgb * light + highlight + u_emission;
#if SHADOWS
    v_sunLit = u_color.rgb * sunLight + sunHighlight;
#endif
#endif
#endif
    gl_Position = u_viewProj * world;
}
)",
                                   STUNTLINE_OUTPUT_CHUNK R"(
in vec3 v_worldPos;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec3 u_cameraPos;
#if TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#if !UNLIT && !VERTEX_LIGHTING
in vec3 v_normal;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_shininess;
uniform float u_specular;
#if POINT_LIGHTS > 0
uniform vec3 u_pointPosition[POINT_LIGHTS];
uniform vec3 u_pointColor[POINT_LIGHTS];
uniform float u_pointRange[POINT_LIGHTS];
#endif
#endif
#if VERTEX_LIGHTING
#if TEXTURED
in vec3 v_light;
in vec3 v_highlight;
#if SHADOWS
in vec2 v_sun;
uniform vec3 u_sunColor;
#endif
#else
in vec3 v_lit;
#if SHADOWS
in vec3 v_sunLit;
#endif
#endif
#endif
#if SHADOWS
in vec3 v_shadowCoord;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform float u_shadowDistance;

float SunShadow(float viewDistance) {
    vec3 c = v_shadowCoord;
    c.z -= 0.0008;
#if SHADOWS == 1
    float lit = texture(u_shadowMap, c);
#else
    float o = u_shadowTexel * 0.8;
    float lit = 0.25 * (texture(u_shadowMap, c + vec3(-o, -o, 0.0)) + texture(u_shadowMap, c + vec3(o, -o, 0.0)) +
                        texture(u_shadowMap, c + vec3(-o, o, 0.0)) + texture(u_shadowMap, c + vec3(o, o, 0.0)));
#endif
    float fade = smoothstep(0.85, 1.0, viewDistance / u_shadowDistance);
    bool inside = all(greaterThan(c.xy, vec2(0.0))) && all(lessThan(c, vec3(1.0)));
    return inside ? mix(lit, 1.0, fade) : 1.0;
}
#endif

void main() {
    vec4 albedo = u_color;
#if TEXTURED
    albedo *= texture(u_texture, v_uv);
#endif
    // From the interpolated position, never an interpolated distance: across a long triangle (a ground strip
    // reaching far to both sides) the distance at its corners says nothing about the pixels between, and
    // shadows would fade and fog thicken right in front of the camera.
    vec3 toCamera = u_cameraPos - v_worldPos;
    float viewDistance = length(toCamera);
#if UNLIT
    vec3 color = albedo.rgb + u_emission;
#else
#if SHADOWS
    float shadow = SunShadow(viewDistance);
#else
    float shadow = 1.0;
#endif
#if VERTEX_LIGHTING && TEXTURED
    vec3 color = albedo.rgb * v_light + v_highlight + u_emission;
#if SHADOWS
    color += u_sunColor * (albedo.rgb * v_sun.x + v_sun.y) * shadow;
#endif
#elif VERTEX_LIGHTING
    vec3 color = v_lit;
#if SHADOWS
    color += v_sunLit * shadow;
#endif
#else
    vec3 n = normalize(v_normal);
    n = gl_FrontFacing ? n : -n;
    vec3 v = toCamera / max(viewDistance, 1e-4);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    float ndl = max(dot(n, u_sunDirection), 0.0) * shadow;
    vec3 h = normalize(u_sunDirection + v);
    vec3 diffuse = ambient + u_sunColor * ndl;
    vec3 highlight = u_sunColor * (pow(max(dot(n, h), 0.0), u_shininess) * u_specular * ndl);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = u_pointPosition[i] - v_worldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float q = dist / u_pointRange[i];
        q *= q;
        float r = clamp(1.0 - q * q, 0.0, 1.0);
        float pl = max(dot(n, l), 0.0) * r * r / (1.0 + dist * dist);
        diffuse += u_pointColor[i] * pl;
        highlight += u_pointColor[i] * (pow(max(dot(n, normalize(l + v)), 0.0), u_shininess) * u_specular * pl);
    }
#endif
    vec3 color = albedo.rgb * diffuse + highlight + u_emission;
#endif
#endif
    color = ApplyFog(color, viewDistance);
    o_color = vec4(EncodeOutput(color), albedo.a);
}
)"};

// Switch: INSTANCED, as for the scene shader.
const ShaderSource kShadowShader = {
    "shadow",
    R"(
layout(location = 0) in vec3 a_position;
#if INSTANCED
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
#define MODEL mat4(a_model0, a_model1, a_model2, a_model3)
#else
uniform mat4 u_model;
#define MODEL u_model
#endif
uniform mat4 u_lightViewProj;
void main() {
    gl_Position = u_lightViewProj * (MODEL * vec4(a_position, 1.0));
}
)",
                                    R"(
void main() {
}
)"};


// Has to follow STUNTLINE_OUTPUT_CHUNK, which declares the u_fogColor read here. SkyColor expects
// a unit vector, so that dir.y is the sine of the height above the horizon. The 0.4 power makes
// the colour leave the horizon quickly: at up = 0.1 it is already about 40% zenith. Below the
// horizon the ground colour is complete at up = -1/3. Squaring mu^6 three times gives mu^12, mu^24
// and mu^48. The disc's edge is 0.0003 of cosine wide, far too fine for colours blended between
// grid corners. Haze is 75% fog colour at the horizon and about 18% at up = 0.1.
#define STUNTLINE_SKY_CHUNK                                                                                  \
    "uniform vec3 u_zenith;\n"                                                                               \
    "uniform vec3 u_horizon;\n"                                                                              \
    "uniform vec3 u_ground;\n"                                                                               \
    "uniform vec3 u_sunDirection;\n"                                                                         \
    "uniform vec3 u_sunColor;\n"                                                                             \
    "uniform float u_sunCos;\n"                                                                              \
    "uniform float u_sunIntensity;\n"                                                                        \
    "vec3 SkyColor(vec3 dir) {\n"                                                                            \
    "    float up = dir.y;\n"                                                                                \
    "    vec3 above = mix(u_horizon, u_zenith, pow(max(up, 0.0), 0.4));\n"                                   \
    "    vec3 below = mix(u_horizon, u_ground, pow(min(max(-up, 0.0) * 3.0, 1.0), 0.6));\n"                  \
    "    vec3 sky = up >= 0.0 ? above : below;\n"                                                            \
    "    float mu = max(dot(dir, u_sunDirection), 0.0);\n"                                                   \
    /* A warm glow round the sun, wider near the horizon: mu^6 and mu^48 by squaring. */                      \
    "    float mu2 = mu * mu;\n"                                                                             \
    "    float mu6 = mu2 * mu2 * mu2;\n"                                                                     \
    "    float mu48 = mu6 * mu6;\n"                                                                          \
    "    mu48 *= mu48;\n"                                                                                    \
    "    mu48 *= mu48;\n"                                                                                    \
    "    float glow = mu6 * 0.35 + mu48 * 0.6;\n"                                                            \
    "    sky += u_sunColor * glow * (0.35 + 0.65 * (1.0 - abs(up)));\n"                                      \
    "#if !PER_VERTEX\n"                                                                                      \
    "    float disc = smoothstep(u_sunCos - 0.00015, u_sunCos + 0.00015, mu);\n"                              \
    "    sky += u_sunColor * disc * u_sunIntensity * step(0.0, up + 0.02);\n"                                \
    "#endif\n"                                                                                               \
    "#if FOG\n"                                                                                              \
    "    float haze = exp(-max(up, 0.0) * 14.0);\n"                                                          \
    "    sky = mix(sky, u_fogColor, haze * 0.75);\n"                                                         \
    "#endif\n"                                                                                               \
    "    return sky;\n"                                                                                      \
    "}\n"

// Switches besides FOG and OUTPUT: DITHER (the target is packed HDR), PER_VERTEX (the sky's colour is worked
// out at the corners of a grid over the screen and blended between them, without the sun's sharp disc: a
// fraction of the work a pixel, for the levels that light per vertex).
const ShaderSource kSkyShader = {
    "sky",
    STUNTLINE_OUTPUT_CHUNK STUNTLINE_SKY_CHUNK R"(
uniform mat4 u_inverseViewProj;
uniform vec3 u_cameraPos;
#if PER_VERTEX
const int kColumns = 16;
const int kRows = 9;
out vec3 v_color;
#else
out vec3 v_ray;
#endif
void main() {
#if PER_VERTEX
    // Six corners a cell, two triangles, cells row by row.
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    ivec2 grid = ivec2(cell - (cell / kColumns) * kColumns, cell / kColumns) + kCorners[corner];
    vec2 ndc = vec2(grid) / vec2(float(kColumns), float(kRows)) * 2.0 - 1.0;
#else
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
#endif
    vec4 far = u_inverseViewProj * vec4(ndc, 1.0, 1.0);
    vec3 ray = far.xyz / far.w - u_cameraPos;
#if PER_VERTEX
    v_color = EncodeOutput(SkyColor(normalize(ray)));
#else
    v_ray = ray;
#endif
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)",
    STUNTLINE_OUTPUT_CHUNK STUNTLINE_SKY_CHUNK R"(
layout(location = 0) out vec4 o_color;
#if PER_VERTEX
in vec3 v_color;
void main() {
    o_color = vec4(v_color, 1.0);
}
#else
in vec3 v_ray;
void main() {
    vec3 sky = SkyColor(normalize(v_ray));
#if DITHER
    // Half a step of the packed target's blue (5 bits of mantissa) hides the gradient's bands.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    sky *= 1.0 + (noise - 0.5) / 32.0;
#endif
    o_color = vec4(EncodeOutput(sky), 1.0);
}
#endif
)"};

// Switches besides FOG and OUTPUT: ADDITIVE (premultiplied, faded to black by fog instead of to its colour),
// SPOT (the default particle, a soft round spot computed instead of sampled).
const ShaderSource kQuadShader = {
    "quad",
    R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
out vec2 v_uv;
out vec4 v_color;
#if FOG
uniform float u_fogDensity;
out float v_fog;
#endif
void main() {
    v_uv = a_uv;
    v_color = a_color;
#if FOG
    // Quads are small, so fog per corner is as good as per pixel.
    float d = u_fogDensity * length(u_cameraPos - a_position);
    v_fog = exp(-d * d);
#endif
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)",
                                  STUNTLINE_OUTPUT_CHUNK R"(
in vec2 v_uv;
in vec4 v_color;
#if FOG
in float v_fog;
#endif
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
void main() {
#if SPOT
    vec2 d = v_uv * 2.0 - 1.0;
    float a = 1.0 - min(dot(d, d), 1.0);
    vec4 c = vec4(v_color.rgb, v_color.a * a * a);
#else
    vec4 c = texture(u_texture, v_uv) * v_color;
#endif
    if (c.a <= 0.002) discard;
#if ADDITIVE
    vec3 rgb = c.rgb * c.a;
#if FOG
    rgb *= v_fog;
#endif
#else
    vec3 rgb = c.rgb;
#if FOG
    rgb = mix(u_fogColor, rgb, v_fog);
#endif
#endif
    o_color = vec4(EncodeOutput(rgb), c.a);
}
)"};
}
