#pragma once

#include "engine/core/Subsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::ui {

/// Runs the interfaces of the loaded scenes. In FrameBegin it lays out every active Canvas and routes the
/// frame's touches (the mouse is finger 1000) to the elements under them; in Render it lays out again and
/// builds the DrawList2D that the renderer draws over the 3D image. Add it before the renderer so the
/// renderer sees this frame's list.
class UiSystem : public Subsystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void FrameBegin() override;
    void Render() override;
    void SceneUnloading(Scene& scene) override;

    /// Off when nothing shows the interface (headless runs): touches are still routed at FrameBegin, but
    /// Render neither animates nor draws.
    void SetPainting(bool painting) { m_painting = painting; }
    bool painting() const { return m_painting; }

    /// Screen-space triangles of the last Render.
    const DrawList2D& drawList() const { return m_drawList; }

    /// Draws a text label at the next Render, on top of every canvas, for that one frame.
    /// `rect` is x, y, width, height in screen pixels from the top-left; `fontSize` in pixels.
    void DrawLabel(std::string text, const Vector4& rect, float fontSize, const Color& color,
                   TextAnchor alignment = TextAnchor::UpperLeft, FontStyle fontStyle = FontStyle::Normal);

    /// The application's screen size, pixels.
    Vector2 screenSize() const;

    /// Whether a screen point (pixels, origin bottom-left, y up) lies on an element that takes touches.
    bool IsPointerOverUi(Vector2 screen) const;
    /// Centre of an object's rectangle on screen (pixels, origin bottom-left, y up), from the latest layout;
    /// empty when it is not laid out. Tests and recorded runs press controls there.
    std::optional<Vector2> ScreenCenter(const GameObject& object) const;

    const UiTree& tree() const { return m_tree; }

    /// Called by Canvas as it is enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    FontAtlas& fonts() { return m_fonts; }
    SpriteLibrary& sprites() { return m_sprites; }

private:
    struct Label {
        std::string text;
        Vector4 rect;
        float fontSize;
        Color color;
        TextAnchor alignment;
        FontStyle fontStyle;
    };

    void Layout();
    void Paint();
    std::vector<Canvas*> RootCanvases() const;

    Engine& m_engine;
    FontAtlas m_fonts;
    SpriteLibrary m_sprites;
    UiTree m_tree;
    bool m_painting = true;
    PointerRouter m_router;
    DrawList2D m_drawList;
    std::vector<Label> m_labels;
    struct CanvasEntry {
        Canvas* canvas;
        std::weak_ptr<void> lifetime;
        /// Order of enabling: scene order for the canvases of one load.
        std::uint64_t sequence;
    };
    std::vector<CanvasEntry> m_canvases;
    std::uint64_t m_canvasSequence = 0;
};

}
