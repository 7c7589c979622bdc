#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Renderer;

/// A scene's own sky and ambient light: while it is enabled the renderer draws with them, and once it
/// is disabled (its scene unloaded) the renderer goes back to what it had before, so the next scene does
/// not inherit a night sky. Colours are linear RGB.
class SceneLook : public Component {
public:
    Color skyZenith = SkySettings{}.zenith;
    Color skyHorizon = SkySettings{}.horizon;
    Color skyGround = SkySettings{}.ground;
    /// Degrees of angular radius of the sun's (or moon's) disc.
    float sunSize = SkySettings{}.sunSize;
    /// Brightness of the disc; above 1 it glows under bloom.
    float sunIntensity = SkySettings{}.sunIntensity;
    Color ambientSky = RenderSettings{}.ambientSky;
    Color ambientGround = RenderSettings{}.ambientGround;

    static void Describe(TypeBuilder<SceneLook>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Renderer* m_renderer = nullptr;
    /// What the renderer drew with before this look took over.
    SkySettings m_skyBefore;
    Color m_ambientSkyBefore;
    Color m_ambientGroundBefore;
};

}
