#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// Draws a picture made at run time (a video frame, a render) over its rectangle.
class RawImage : public Graphic {
public:
    /// Set from code; redrawn whenever its image's version changes.
    ImageRef texture;
    /// Letterboxes the picture instead of stretching it.
    bool preserveAspect = true;

    static void Describe(TypeBuilder<RawImage>& type);
    void Paint(UiPainter& painter, const Rect& rect, const Color& tint) override;
};

}
