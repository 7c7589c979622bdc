#include "engine/render/MipLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

/// sRGB to light and back, exact to the stored value nearest in sRGB terms.
class SrgbTables {
public:
    SrgbTables() {
        for (int i = 0; i < 256; ++i) {
            m_decode[static_cast<std::size_t>(i)] = SrgbToLinear(static_cast<float>(i) / 255.0f);
        }
        for (int i = 0; i < 255; ++i) {
            m_between[static_cast<std::size_t>(i)] = SrgbToLinear((static_cast<float>(i) + 0.5f) / 255.0f);
        }
        for (int k = 0; k <= kBuckets; ++k) {
            const float light = static_cast<float>(k) / static_cast<float>(kBuckets);
            m_start[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                std::upper_bound(m_between.begin(), m_between.end(), light) - m_between.begin());
        }
    }

    const std::array<float, 256>& decode() const { return m_decode; }

    std::uint8_t Encode(float light) const {
        light = std::clamp(light, 0.0f, 1.0f);
        int value = m_start[static_cast<std::size_t>(light * static_cast<float>(kBuckets))];
        while (value < 255 && m_between[static_cast<std::size_t>(value)] <= light) {
            ++value;
        }
        return static_cast<std::uint8_t>(value);
    }

private:
    /// The curve is steepest at black, where one bucket of light still spans less than one stored value, so
    /// the search from a bucket's start takes a step or two.
    static constexpr int kBuckets = 4096;
    /// Light of each stored value, 0-1.
    std::array<float, 256> m_decode{};
    /// Light halfway between stored values i and i + 1: the rounding points when encoding.
    std::array<float, 255> m_between{};
    /// The stored value for light k / kBuckets, rounded down.
    std::array<std::uint8_t, kBuckets + 1> m_start{};
};

const SrgbTables& Srgb() {
    static const SrgbTables tables;
    return tables;
}

std::uint8_t EncodeUnorm(float value) {
    return static_cast<std::uint8_t>(std::clamp(value * 255.0f + 0.5f, 0.0f, 255.0f));
}

struct Tap {
    int source;
    float weight;
};

/// For each of `to` texels along one direction, the `from` texels it covers and by how much (summing to 1).
std::vector<std::vector<Tap>> Footprints(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / static_cast<double>(to);
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio, end = (i + 1) * ratio;
        for (int s = static_cast<int>(std::floor(begin)); s < from && s < end; ++s) {
            const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            if (covered > 1e-9) {
                taps[static_cast<std::size_t>(i)].push_back({s, static_cast<float>(covered / ratio)});
            }
        }
    }
    return taps;
}

} // namespace

int MipLevelCount(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

Image HalveImage(const Image& image, bool srgb) {
    Image out;
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        return out;
    }
    out.width = std::max(w / 2, 1);
    out.height = std::max(h / 2, 1);
    out.releaseAfterUpload = image.releaseAfterUpload;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const auto columns = Footprints(w, out.width);
    const auto rows = Footprints(h, out.height);
    std::array<float, 256> unorm{};
    for (int i = 0; i < 256; ++i) {
        unorm[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
    }
    const SrgbTables& tables = Srgb();
    const std::array<float, 256>& colour = srgb ? tables.decode() : unorm;
    const std::size_t rowLength = static_cast<std::size_t>(w) * 4;
    // One band of source rows at a time: the covered rows summed per column, then the columns per texel.
    std::vector<float> band(rowLength);
    for (int y = 0; y < out.height; ++y) {
        std::fill(band.begin(), band.end(), 0.0f);
        for (const Tap& row : rows[static_cast<std::size_t>(y)]) {
            const std::uint8_t* src = image.rgba.data() + static_cast<std::size_t>(row.source) * rowLength;
            for (std::size_t i = 0; i < rowLength; i += 4) {
                band[i] += row.weight * colour[src[i]];
                band[i + 1] += row.weight * colour[src[i + 1]];
                band[i + 2] += row.weight * colour[src[i + 2]];
                band[i + 3] += row.weight * unorm[src[i + 3]];
            }
        }
        std::uint8_t* dst =
            out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (const Tap& column : columns[static_cast<std::size_t>(x)]) {
                const float* texel = band.data() + static_cast<std::size_t>(column.source) * 4;
                for (int c = 0; c < 4; ++c) {
                    sum[c] += column.weight * texel[c];
                }
            }
            for (int c = 0; c < 3; ++c) {
                dst[x * 4 + c] = srgb ? tables.Encode(sum[c]) : EncodeUnorm(sum[c]);
            }
            dst[x * 4 + 3] = EncodeUnorm(sum[3]);
        }
    }
    return out;
}

} // namespace engine
