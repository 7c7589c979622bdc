#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Distance fog, exponential squared.
struct FogSettings {
    bool enabled = false;
    /// Linear RGB.
    Color color{0.66f, 0.76f, 0.88f, 1.0f};
    /// Per metre; visibility falls to 1/e at 1/density metres.
    float density = 0.012f;
};

/// A gradient sky with a sun in the directional light's direction; linear RGB.
struct SkySettings {
    Color zenith{0.09f, 0.26f, 0.68f, 1.0f};
    Color horizon{0.66f, 0.78f, 0.92f, 1.0f};
    Color ground{0.32f, 0.30f, 0.28f, 1.0f};
    /// Angular radius of the sun's disc, in degrees.
    float sunSize = 1.2f;
    /// Brightness of the disc; above 1 it glows under bloom.
    float sunIntensity = 6.0f;
};

/// The post-processing volume's profile: bloom override and tone mapping.
struct PostProcessProfile {
    /// The bloom override's active flag.
    bool bloomActive = true;
    float bloomIntensity = 0.35f;
    /// Linear brightness above which pixels bloom.
    float bloomThreshold = 1.0f;
    /// Multiplier on the linear image before tone mapping.
    float exposure = 1.0f;
    bool tonemapping = true;
};

/// Scene-wide look: fog, sky, ambient light and post-processing.
struct RenderSettings {
    FogSettings fog;
    SkySettings sky;
    /// Light from above and from below on every surface, linear RGB.
    Color ambientSky{0.30f, 0.35f, 0.44f, 1.0f};
    Color ambientGround{0.17f, 0.16f, 0.14f, 1.0f};
    PostProcessProfile postProcess;
};

}
