#pragma once

#include "engine/core/FieldTraits.h"

#include <optional>
#include <string_view>

namespace engine {

/// Easing curves of tweens and animator tracks. Scene data names them ("OutQuad") or gives their number.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

/// The eased fraction of a fraction t in [0, 1] (clamped); 0 maps to 0 and 1 to 1 for every curve.
float Evaluate(Ease ease, float t);

std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

/// An easing is a name ("InOutSine") or its number.
template <> struct FieldTraits<Ease> {
    static bool Read(Ease& out, const DataNode& node, LoadContext& ctx);
    static void Copy(Ease& dst, const Ease& src, const CopyMap&) { dst = src; }
};

} // namespace engine
