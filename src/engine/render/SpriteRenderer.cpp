/*
 * Turns a sprite's fields into one textured quad, rebuilt at each sync from the current size,
 * pivot and flips. The image comes either from the sprite path or from SetSprite, and is kept
 * between syncs.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::SetSprite(ImageRef image) {
    m_image = std::move(image);
    // Marks the current path as already loaded, so the next sync keeps this image; a later change
    // of path still replaces it.
    m_loadedSprite = sprite;
}

void SpriteRenderer::Register(RenderScene& scene) {
    m_item.transform = &transform();
    scene.Add(&m_item);
}

void SpriteRenderer::Unregister(RenderScene& scene) {
    scene.Remove(&m_item);
}

void SpriteRenderer::SyncRenderItems() {
    if (sprite != m_loadedSprite) {
        // Recorded before loading, so an unchanged path is not loaded again on the next frame.
        m_loadedSprite = sprite;
        m_image = sprite.empty() || !renderer() ? nullptr : renderer()->assets().LoadImage(engine().AssetPath(sprite));
    }
    m_item.image = m_image;
    m_item.tint = color;
    m_item.sortingOrder = sortingOrder;
    m_item.vertices.clear();
    if (!m_image) {
        return;
    }
    Vector2 extent = size;
    // One non-positive side is enough to take both from the image: 200 x 50 pixels at 100 per unit
    // give 2 x 0.5 metres.
    if (extent.x <= 0.0f || extent.y <= 0.0f) {
        const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        extent = Vector2(static_cast<float>(m_image->width), static_cast<float>(m_image->height)) / ppu;
    }
    // With that extent and a pivot of 0.5, the corners are (-1, -0.25) and (1, 0.25).
    const Vector2 lo = -pivot * extent;
    const Vector2 hi = lo + extent;
    // Image rows run top to bottom, so the top edge samples v = 0.
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    // Flips swap texture coordinates, not corners, so the quad stays counter-clockwise.
    const float vTop = flipY ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
    m_item.vertices = {{{lo.x, lo.y, 0.0f}, {u0, vBottom}, Color(1.0f)},
                       {{hi.x, lo.y, 0.0f}, {u1, vBottom}, Color(1.0f)},
                       {{hi.x, hi.y, 0.0f}, {u1, vTop}, Color(1.0f)},
                       {{lo.x, hi.y, 0.0f}, {u0, vTop}, Color(1.0f)}};
}

}
