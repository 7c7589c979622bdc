#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

/// How a surface looks; every field may change at run time.
struct Material {
    /// Linear RGBA; multiplies the texture.
    Color color{1.0f};
    /// Optional; uploaded again when its version changes.
    ImageRef texture;
    /// Texture repeats per uv unit.
    Vector2 textureScale{1.0f};
    /// Light the surface gives off, linear RGB; values above 1 glow under bloom.
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    /// 0 = matte, 1 = glossy; sets the size and strength of the highlight.
    float smoothness = 0.25f;
    /// Ignores lights and fog shading: colour × texture + emission.
    bool unlit = false;
};

}
