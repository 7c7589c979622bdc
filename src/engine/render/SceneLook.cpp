/*
 * Swaps a component's sky and ambient light into the renderer's shared settings on enable and puts
 * the saved ones back on disable. Values are copied once, so a field changed while enabled shows
 * only after the next enable.
 */
#include "engine/render/SceneLook.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void SceneLook::Describe(TypeBuilder<SceneLook>& type) {
    type.Field("skyZenith", &SceneLook::skyZenith)
        .Field("skyHorizon", &SceneLook::skyHorizon)
        .Field("skyGround", &SceneLook::skyGround)
        .Field("sunSize", &SceneLook::sunSize)
        .Field("sunIntensity", &SceneLook::sunIntensity)
        .Field("ambientSky", &SceneLook::ambientSky)
        .Field("ambientGround", &SceneLook::ambientGround);
}

void SceneLook::OnEnable() {
    m_renderer = engine().GetSubsystem<Renderer>();
    if (!m_renderer) {
        return;
    }
    RenderSettings& look = m_renderer->settings();
    // Must precede the writes below. Overlapping looks unwind properly only when disabled in
    // reverse order.
    m_skyBefore = look.sky;
    m_ambientSkyBefore = look.ambientSky;
    m_ambientGroundBefore = look.ambientGround;
    // Relies on the order in which SkySettings declares its members.
    look.sky = {skyZenith, skyHorizon, skyGround, sunSize, sunIntensity};
    look.ambientSky = ambientSky;
    look.ambientGround = ambientGround;
}

void SceneLook::OnDisable() {
    if (!m_renderer) {
        return;
    }
    RenderSettings& look = m_renderer->settings();
    look.sky = m_skyBefore;
    look.ambientSky = m_ambientSkyBefore;
    look.ambientGround = m_ambientGroundBefore;
    m_renderer = nullptr;
}

}
