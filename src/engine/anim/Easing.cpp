/*
 * Shapes the progress of an animation: a fraction from 0 to 1 goes in and an eased fraction comes
 * out, which the Back and Elastic curves let stray outside that range. The rest converts easings
 * to and from the names and numbers used in scene data. Names, numbers and enum values are tied
 * together by one table.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// Larger overshoot for the two-sided curve, about 2.595, as each half is drawn at half height.
constexpr float kBackInOut = kBack * 1.525f;

// Position equals the numeric value of the Ease, so the order must follow the enum. Numbers in
// scene data mean these positions too; reordering would change what they select.
constexpr std::array<std::string_view, 18> kNames = {
    "Linear",     "InQuad", "OutQuad", "InOutQuad", "InCubic",   "OutCubic",
    "InOutCubic", "InSine", "OutSine", "InOutSine", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack", "OutBack", "InOutBack", "OutBounce", "OutElastic",
};

// Four pieces of the same parabola, each shifted to its own centre and raised to its lowest point:
// 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the second piece applies: t becomes about -0.045,
// giving 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The exponential and elastic curves do not reach their ends exactly on their own.
    if (t <= 0.0f || t >= 1.0f) {
        // Holds for each easing, so a finished track lands exactly on its end value.
        return t;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) {
            return 4.0f * t * t * t;
        }
        const float u = 2.0f - 2.0f * t;
        // u falls from 1 at the middle to 0 at the end: t = 0.75 gives u = 0.5 and 1 - 0.0625 =
        // 0.9375.
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return (1.0f - std::cos(t * kPi)) / 2.0f;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        // Both halves give 0.5 at t = 0.5, so the curve has no step there.
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
        // Negative until t reaches about 0.63; at t = 0.5 it is about -0.088.
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::OutElastic:
        // A sine with a period of 0.3 fading out around 1: t = 0.5 gives 0.03125 * 0.5 + 1 =
        // 1.0156.
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    }
    // A value that matches no case plays as Linear, the same fallback EaseName uses.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Linear");
}

// Accepts a name or a table position, and leaves the output untouched on failure. A string is only
// tried as a name, so "2" in quotes is an error while the number 2 means OutQuad.
bool FieldTraits<Ease>::Read(Ease& out, const DataNode& node, LoadContext& ctx) {
    if (auto name = node.String()) {
        if (auto ease = EaseFromName(*name)) {
            out = *ease;
            return true;
        }
        ctx.Error("unknown easing '" + *name + "'");
        return false;
    }
    if (auto number = node.Number()) {
        // Range and wholeness are tested on the double before the casts: 17 is the last position
        // accepted, while 18, -1 and 2.5 fall through to the error.
        if (*number >= 0 && *number < static_cast<double>(kNames.size()) && *number == std::floor(*number)) {
            out = static_cast<Ease>(static_cast<int>(*number));
            return true;
        }
    }
    ctx.Error("expected an easing name or number, found " + node.Dump());
    return false;
}

} // namespace engine
