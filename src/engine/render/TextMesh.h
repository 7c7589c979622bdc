#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RendererComponent.h"

#include <string>

namespace engine {

/// Text in the world (DejaVu Sans), in its object's x-y plane, blended by sorting order.
class TextMesh : public RendererComponent {
public:
    std::string text;
    /// Metres per em at fontSize 10 (or 0).
    float characterSize = 1.0f;
    /// 0 means 10; scales the text with characterSize.
    int fontSize = 0;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    FontStyle fontStyle = FontStyle::Normal;
    /// Linear RGBA.
    Color color{1.0f};

    static void Describe(TypeBuilder<TextMesh>& type);

    void SetText(std::string value) { text = std::move(value); }
    void SetColor(const Color& c) { color = c; }
    /// Size of the laid-out block in metres, as of the last frame drawn.
    Vector2 bounds() const { return m_bounds; }

    void SyncRenderItems() override;

protected:
    void Register(RenderScene& scene) override;
    void Unregister(RenderScene& scene) override;

private:
    WorldQuadItem m_item;
    Vector2 m_bounds{0.0f};
    // What the quads were built from, so unchanged text is not laid out again.
    std::string m_builtText;
    float m_builtEm = -1.0f;
    float m_builtSpacing = -1.0f;
    TextAnchor m_builtAnchor = TextAnchor::UpperLeft;
    TextAlignment m_builtAlignment = TextAlignment::Left;
    FontStyle m_builtStyle = FontStyle::Normal;
};

}
