#pragma once

namespace engine {

class ComponentRegistry;

/// Registers Camera, MeshRenderer, Light, ParticleSystem, SpriteRenderer and TextMesh by those names.
void RegisterRenderComponents(ComponentRegistry& registry);

}
