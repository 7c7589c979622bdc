#pragma once

// The toolkit's default look: one palette, so controls that draw themselves match each other.
// Colours are RGBA 0..1 as the renderer receives them.

#include "engine/core/Math.h"

namespace engine::ui::style {

/// Panels and control faces: a deep blue-grey, slightly see-through over the 3D scene.
inline constexpr Color kSurface{0.10f, 0.12f, 0.17f, 0.92f};
inline constexpr Color kSurfaceRaised{0.17f, 0.20f, 0.27f, 1.0f};
/// Highlights, fills and "on" states: a warm orange that reads against sky and track.
inline constexpr Color kAccent{1.00f, 0.58f, 0.10f, 1.0f};
inline constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.20f};
inline constexpr Color kText{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr Color kTextMuted{0.70f, 0.74f, 0.82f, 1.0f};
inline constexpr Color kKnob{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Color kHover{1.0f, 1.0f, 1.0f, 0.08f};

/// Canvas units at the 1920 x 1080 reference.
inline constexpr float kCornerRadius = 24.0f;
inline constexpr float kItemHeight = 88.0f;
inline constexpr float kFontSize = 40.0f;

}
