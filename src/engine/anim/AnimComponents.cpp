/*
 * Ties the scene-file names of the animation components to their classes in the registry.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PathCreator.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<PathCreator>("PathCreator");
}

} // namespace engine
