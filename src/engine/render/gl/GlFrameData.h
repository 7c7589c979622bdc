#pragma once

#include "engine/render/CameraMath.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

/// What every pass of one camera's image shares: the view, the lights, fog and the target's encoding.
struct GlFrameData {
    ViewSetup view;
    Frustum frustum;
    /// Towards the sun, unit length; colour × intensity, linear.
    Vector3 sunDirection{0.3f, 0.8f, -0.5f};
    Vector3 sunColor{0.0f};
    int pointCount = 0;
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
    /// 0 linear (HDR target), 1 tone-mapped sRGB, 2 clamped sRGB.
    int outputMode = 1;
    float exposure = 1.0f;
    const RenderSettings* settings = nullptr;
};

/// Sets the fog and output-encoding uniforms every 3D shader shares.
inline void ApplyOutputUniforms(GlProgram& program, const GlFrameData& frame) {
    const FogSettings& fog = frame.settings->fog;
    program.Set("u_fogEnabled", fog.enabled ? 1 : 0);
    program.Set("u_fogColor", Vector3(fog.color));
    program.Set("u_fogDensity", fog.density);
    program.Set("u_outputMode", frame.outputMode);
    program.Set("u_exposure", frame.exposure);
}

}
