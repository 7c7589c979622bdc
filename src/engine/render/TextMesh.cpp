/*
 * Lays text out as one quad per glyph and keeps the quads until an input that shapes them changes.
 * Each sync compares the fields with the values last built from, then either returns early or
 * rebuilds vertices and bounds together.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Renderer.h"

namespace engine {

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("fontStyle", &TextMesh::fontStyle)
        .Field("color", &TextMesh::color)
        .Field("sortingOrder", &TextMesh::sortingOrder);
}

void TextMesh::Register(RenderScene& scene) {
    m_item.transform = &transform();
    // A positive characterSize never gives this em, so the sync that follows enabling builds the
    // text anew.
    m_builtEm = -1.0f;
    scene.Add(&m_item);
}

void TextMesh::Unregister(RenderScene& scene) {
    scene.Remove(&m_item);
}

void TextMesh::SyncRenderItems() {
    // Set ahead of the early return, so recolouring or reordering costs no new layout.
    m_item.tint = color;
    m_item.sortingOrder = sortingOrder;
    // Metres per em: characterSize 1 gives 1 at fontSize 0 or 10, and 2 at fontSize 20.
    const float em = characterSize * static_cast<float>(fontSize > 0 ? fontSize : 10) * 0.1f;
    if (text == m_builtText && em == m_builtEm && lineSpacing == m_builtSpacing && anchor == m_builtAnchor &&
        alignment == m_builtAlignment && fontStyle == m_builtStyle) {
        return;
    }
    // Stored even if no font is found; the text then stays empty until an input changes or the
    // component is enabled again.
    m_builtText = text;
    m_builtEm = em;
    m_builtSpacing = lineSpacing;
    m_builtAnchor = anchor;
    m_builtAlignment = alignment;
    m_builtStyle = fontStyle;
    m_item.vertices.clear();
    m_bounds = Vector2(0.0f);
    auto font = renderer() ? renderer()->fonts().Get(fontStyle) : nullptr;
    if (!font) {
        return;
    }
    const TextLayout layout = font->Layout(text, anchor, alignment, lineSpacing);
    m_item.image = font->atlas();
    // The layout is measured in ems, so its size and glyph corners are both scaled to metres here.
    m_bounds = layout.size * em;
    m_item.vertices.reserve(layout.glyphs.size() * 4);
    for (const GlyphQuad& g : layout.glyphs) {
        const Vector2 lo = g.min * em, hi = g.max * em;
        m_item.vertices.push_back({{lo.x, lo.y, 0.0f}, {g.uvMin.x, g.uvMin.y}, Color(1.0f)});
        m_item.vertices.push_back({{hi.x, lo.y, 0.0f}, {g.uvMax.x, g.uvMin.y}, Color(1.0f)});
        m_item.vertices.push_back({{hi.x, hi.y, 0.0f}, {g.uvMax.x, g.uvMax.y}, Color(1.0f)});
        m_item.vertices.push_back({{lo.x, hi.y, 0.0f}, {g.uvMin.x, g.uvMax.y}, Color(1.0f)});
    }
}

}
