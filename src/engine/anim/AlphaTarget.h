#pragma once

namespace engine {

/// Something whose opacity an Animator's fade track can drive: a UI canvas group, a material, a sprite.
/// Components implement it beside engine::Component (class CanvasGroup : public Component, public
/// AlphaTarget); the Animator finds them on the objects its fade tracks name.
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    /// 0 = invisible, 1 = opaque.
    virtual void SetAlpha(float alpha) = 0;
    /// The current opacity, 0..1; a fade that names no start value starts here.
    virtual float GetAlpha() const = 0;
};

} // namespace engine
