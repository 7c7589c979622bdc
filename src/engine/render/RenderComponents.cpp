/*
 * Enters each render component type in the registry under a text name equal to its class name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/SceneLook.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

// A new component needs its header included above and a line here. PostProcessVolume and SceneLook
// are registered along with the components that draw.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<TextMesh>("TextMesh");
    registry.Register<PostProcessVolume>("PostProcessVolume");
    registry.Register<SceneLook>("SceneLook");
}

}
