#pragma once

#include "engine/anim/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

/// The root of an interface: its children are laid out in a rectangle of reference units that the
/// screen scales, so a layout made for 1920 x 1080 fits any landscape phone. The "Canvas" tag goes on
/// the object that carries it. A Canvas below another Canvas counts as a plain element of the outer one.
class Canvas : public Component {
public:
    /// Screen size the layout is made for, pixels.
    Vector2 referenceResolution{1920.0f, 1080.0f};
    /// 0 scales with the screen's width, 1 with its height, between the two in log space.
    float matchWidthOrHeight = 1.0f;
    /// Canvases draw in rising order (scene order among equals) and the highest takes touches first.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit on a screen of the given size.
    float ScaleFactor(Vector2 screenPixels) const {
        return ComputeScaleFactor(screenPixels, referenceResolution, matchWidthOrHeight);
    }
    /// Screen pixels per canvas unit; referenceResolution and match as in the fields.
    static float ComputeScaleFactor(Vector2 screenPixels, Vector2 reference, float match);

    static void Describe(TypeBuilder<Canvas>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Fades and disables a whole subtree: its alpha multiplies every drawing below it, and it can make the
/// subtree ignore touches (`interactable` false keeps it blocking, `blocksRaycasts` false lets them through).
/// An Animator's fade track drives its alpha.
class CanvasGroup : public Component, public AlphaTarget {
public:
    /// 0..1, multiplies the alpha of everything below.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float value) override { alpha = value; }
    float GetAlpha() const override { return alpha; }
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    static void Describe(TypeBuilder<CanvasGroup>& type);
};

}
