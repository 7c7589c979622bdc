#pragma once

#include "engine/render/DrawList2D.h"

namespace engine {

/// How many levels a full mip chain of a `width` x `height` image has, down to 1 x 1 (0 for an empty size).
int MipLevelCount(int width, int height);

/// The next smaller mip level of `image`: half its size in each direction (rounded down, at least 1), each
/// texel the area-weighted average of the texels it covers. With `srgb` the colour channels are averaged
/// as light (decoded from sRGB and encoded back, as a GPU filters an sRGB texture) and alpha as stored.
/// Built on the CPU because a software rasteriser compiles a blit shader per texture format the first time
/// the driver makes mip levels, a tenth of a second at start-up.
Image HalveImage(const Image& image, bool srgb);

} // namespace engine
