#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RendererComponent.h"

#include <string>

namespace engine {

/// A flat picture in the world, in its object's x-y plane, blended by sorting order.
class SpriteRenderer : public RendererComponent {
public:
    /// An image file under the assets folder; or set one in code with SetSprite.
    std::string sprite;
    /// Linear RGBA tint.
    Color color{1.0f};
    /// Metres; 0 takes the image's pixels ÷ pixelsPerUnit.
    Vector2 size{0.0f};
    float pixelsPerUnit = 100.0f;
    /// The point of the picture at the object's origin, 0..1 from the lower left.
    Vector2 pivot{0.5f};
    bool flipX = false;
    bool flipY = false;

    static void Describe(TypeBuilder<SpriteRenderer>& type);

    void SetSprite(ImageRef image);
    const ImageRef& spriteImage() const { return m_image; }
    void SetColor(const Color& c) { color = c; }

    void SyncRenderItems() override;

protected:
    void Register(RenderScene& scene) override;
    void Unregister(RenderScene& scene) override;

private:
    WorldQuadItem m_item;
    ImageRef m_image;
    std::string m_loadedSprite;
};

}
