#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the module's components by the names scene files use: "Animator" and "PathCreator".
/// Tweens need the TweenSystem subsystem: engine.AddSubsystem<engine::TweenSystem>(engine).
void RegisterAnimComponents(ComponentRegistry& registry);

} // namespace engine
