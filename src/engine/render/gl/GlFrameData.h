#pragma once

#include "engine/render/CameraMath.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <string>

namespace engine::gl {

/// What every pass of one camera's image shares: the view, the lights, fog and the target's encoding.
struct GlFrameData {
    ViewSetup view;
    Frustum frustum;
    /// Towards the sun, unit length; colour × intensity, linear.
    Vector3 sunDirection{0.3f, 0.8f, -0.5f};
    Vector3 sunColor{0.0f};
    /// Candidate point lights, nearest to the camera first, and how many of them may shade one part.
    int pointCount = 0;
    int pointLimit = 0;
    Vector3 pointPosition[8];
    Vector3 pointColor[8];
    float pointRange[8] = {};
    /// 0 none, 1 hard, 2 soft.
    int shadowMode = 0;
    Matrix4 lightViewProjection{1.0f};
    GLuint shadowTexture = 0;
    float shadowTexel = 0.0f;
    float shadowNormalOffset = 0.0f;
    float shadowDistance = 40.0f;
    /// The target's colour format is coarse enough for the sky's gradient to band without noise.
    bool ditherSky = false;
    /// Lights per vertex instead of per pixel (shadows stay per pixel).
    bool vertexLighting = false;
    /// Surface textures blend two mip levels; off, the nearest level only.
    bool blendMipLevels = true;
    /// Pixels one metre covers at one metre from the camera, and the outline error round shapes may show.
    float pixelsPerMetre = 1.0f;
    float lodErrorPixels = 0.0f;
    /// 0 linear (HDR target), 1 tone-mapped sRGB, 2 clamped sRGB.
    int outputMode = 1;
    float exposure = 1.0f;
    const RenderSettings* settings = nullptr;
};

/// The FOG and OUTPUT bits of a variant key, shared by every shader that writes the 3D image.
inline std::uint32_t OutputKey(const GlFrameData& frame) {
    return (frame.settings->fog.enabled ? 1u : 0u) | (static_cast<std::uint32_t>(frame.outputMode) << 1);
}
inline std::string OutputDefines(std::uint32_t outputKey) {
    return "#define FOG " + std::to_string(outputKey & 1u) + "\n#define OUTPUT " +
           std::to_string((outputKey >> 1) & 3u) + "\n";
}

/// Sets the fog and output-encoding uniforms every 3D shader shares.
inline void ApplyOutputUniforms(GlProgram& program, const GlFrameData& frame) {
    const FogSettings& fog = frame.settings->fog;
    program.Set("u_fogColor", Vector3(fog.color));
    program.Set("u_fogDensity", fog.density);
    program.Set("u_exposure", frame.exposure);
}

}
