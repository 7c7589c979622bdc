#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {
namespace {

// Shared by every shader that writes the 3D image: fog and the encoding of the target.
#define STUNTLINE_OUTPUT_CHUNK                                                                          \
    "uniform int u_fogEnabled;\n"                                                                       \
    "uniform vec3 u_fogColor;\n"                                                                        \
    "uniform float u_fogDensity;\n"                                                                     \
    "uniform int u_outputMode;\n" /* 0 linear (HDR target), 1 tone-mapped sRGB, 2 clamped sRGB */     \
    "uniform float u_exposure;\n"                                                                       \
    "vec3 ApplyFog(vec3 color, float distance) {\n"                                                     \
    "    if (u_fogEnabled == 0) return color;\n"                                                        \
    "    float d = u_fogDensity * distance;\n"                                                          \
    "    return mix(u_fogColor, color, exp(-d * d));\n"                                                 \
    "}\n"                                                                                               \
    "vec3 Tonemap(vec3 x) {\n"                                                                          \
    "    x *= 0.8;\n"                                                                                   \
    "    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n"          \
    "}\n"                                                                                               \
    "vec3 EncodeOutput(vec3 c) {\n"                                                                     \
    "    if (u_outputMode == 0) return c;\n"                                                            \
    "    c *= u_exposure;\n"                                                                            \
    "    c = u_outputMode == 1 ? Tonemap(c) : clamp(c, 0.0, 1.0);\n"                                    \
    "    return pow(c, vec3(1.0 / 2.2));\n"                                                             \
    "}\n"

}

const ShaderSource kSceneShader = {
    "scene",
    R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform float u_shadowNormalOffset;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadowCoord;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 normal = normalize(u_normalMatrix * a_normal);
    v_worldPos = world.xyz;
    v_normal = normal;
    v_uv = a_uv;
    v_shadowCoord = u_lightViewProj * vec4(world.xyz + normal * u_shadowNormalOffset, 1.0);
    gl_Position = u_viewProj * world;
}
)",
    STUNTLINE_OUTPUT_CHUNK R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowCoord;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_texture;
uniform vec2 u_textureScale;
uniform float u_smoothness;
uniform int u_unlit;
uniform int u_receiveShadows;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform int u_pointCount;
uniform vec3 u_pointPosition[8];
uniform vec3 u_pointColor[8];
uniform float u_pointRange[8];
uniform int u_shadowMode;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform float u_shadowDistance;

float SunShadow(float viewDistance) {
    if (u_shadowMode == 0 || u_receiveShadows == 0) return 1.0;
    vec3 c = v_shadowCoord.xyz / v_shadowCoord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    c.z -= 0.0008;
    float lit;
    if (u_shadowMode == 1) {
        lit = texture(u_shadowMap, c);
    } else {
        float o = u_shadowTexel * 0.8;
        lit = 0.25 * (texture(u_shadowMap, c + vec3(-o, -o, 0.0)) + texture(u_shadowMap, c + vec3(o, -o, 0.0)) +
                      texture(u_shadowMap, c + vec3(-o, o, 0.0)) + texture(u_shadowMap, c + vec3(o, o, 0.0)));
    }
    float fade = smoothstep(0.85, 1.0, viewDistance / u_shadowDistance);
    return mix(lit, 1.0, fade);
}

void main() {
    vec4 albedo = u_color * texture(u_texture, v_uv * u_textureScale);
    vec3 toCamera = u_cameraPos - v_worldPos;
    float viewDistance = length(toCamera);
    vec3 color;
    if (u_unlit == 1) {
        color = albedo.rgb + u_emission;
    } else {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = toCamera / max(viewDistance, 1e-4);
        float shininess = exp2(10.0 * u_smoothness + 1.0);
        float specular = (0.04 + 0.6 * u_smoothness * u_smoothness) * (shininess + 8.0) / 25.13;
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        // Light that wraps a little past the terminator keeps unlit sides from going flat.
        float ndl = max(dot(n, u_sunDirection), 0.0);
        float shadow = SunShadow(viewDistance);
        vec3 h = normalize(u_sunDirection + v);
        vec3 diffuse = ambient + u_sunColor * ndl * shadow;
        vec3 highlight = u_sunColor * (pow(max(dot(n, h), 0.0), shininess) * specular * ndl * shadow);
        for (int i = 0; i < 8; ++i) {
            if (i >= u_pointCount) break;
            vec3 d = u_pointPosition[i] - v_worldPos;
            float dist = length(d);
            vec3 l = d / max(dist, 1e-4);
            float r = clamp(1.0 - pow(dist / u_pointRange[i], 4.0), 0.0, 1.0);
            float attenuation = r * r / (1.0 + dist * dist);
            float pl = max(dot(n, l), 0.0) * attenuation;
            diffuse += u_pointColor[i] * pl;
            highlight += u_pointColor[i] * (pow(max(dot(n, normalize(l + v)), 0.0), shininess) * specular * pl);
        }
        color = albedo.rgb * diffuse + highlight + u_emission;
    }
    color = ApplyFog(color, viewDistance);
    o_color = vec4(EncodeOutput(color), albedo.a);
}
)"};

const ShaderSource kShadowShader = {
    "shadow",
    R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProj;
void main() {
    gl_Position = u_lightViewProj * (u_model * vec4(a_position, 1.0));
}
)",
    R"(
void main() {
}
)"};

const ShaderSource kSkyShader = {
    "sky",
    R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = p * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)",
    STUNTLINE_OUTPUT_CHUNK R"(
in vec2 v_ndc;
layout(location = 0) out vec4 o_color;
uniform mat4 u_inverseViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform float u_sunCos;
uniform float u_sunIntensity;
void main() {
    vec4 far = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    float up = dir.y;
    vec3 sky;
    if (up >= 0.0) {
        sky = mix(u_horizon, u_zenith, pow(up, 0.4));
    } else {
        sky = mix(u_horizon, u_ground, pow(min(-up * 3.0, 1.0), 0.6));
    }
    float mu = dot(dir, u_sunDirection);
    // A warm glow round the sun, wider near the horizon.
    float glow = pow(max(mu, 0.0), 6.0) * 0.35 + pow(max(mu, 0.0), 48.0) * 0.6;
    sky += u_sunColor * glow * (0.35 + 0.65 * (1.0 - abs(up)));
    float disc = smoothstep(u_sunCos - 0.00015, u_sunCos + 0.00015, mu);
    sky += u_sunColor * disc * u_sunIntensity * step(0.0, up + 0.02);
    if (u_fogEnabled == 1) {
        float haze = exp(-max(up, 0.0) * 14.0);
        sky = mix(sky, u_fogColor, haze * 0.75);
    }
    o_color = vec4(EncodeOutput(sky), 1.0);
}
)"};

const ShaderSource kQuadShader = {
    "quad",
    R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_worldPos = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)",
    STUNTLINE_OUTPUT_CHUNK R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform int u_additive;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    if (c.a <= 0.002) discard;
    float distance = length(u_cameraPos - v_worldPos);
    vec3 rgb = u_additive == 1 ? c.rgb * c.a : c.rgb;
    if (u_fogEnabled == 1) {
        float d = u_fogDensity * distance;
        float f = exp(-d * d);
        rgb = u_additive == 1 ? rgb * f : mix(u_fogColor, rgb, f);
    }
    o_color = vec4(EncodeOutput(rgb), c.a);
}
)"};

}
