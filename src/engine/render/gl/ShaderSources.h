#pragma once

// Shader bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00; GlProgram prepends the
// version line and precision statements for the context in use.

namespace engine::gl {

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const ShaderSource kSceneShader;
extern const ShaderSource kShadowShader;
extern const ShaderSource kSkyShader;
extern const ShaderSource kQuadShader;
extern const ShaderSource kBloomPrefilterShader;
extern const ShaderSource kBloomDownShader;
extern const ShaderSource kBloomUpShader;
extern const ShaderSource kCompositeShader;
extern const ShaderSource kCopyShader;
extern const ShaderSource kOverlayShader;
extern const ShaderSource kOverlayLayerShader;
extern const ShaderSource kProbeShader;

}
