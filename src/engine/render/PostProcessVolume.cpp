/*
 * Finds the renderer on each call and returns the address of the profile inside its settings, so
 * edits reach the renderer directly.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void PostProcessVolume::Describe(TypeBuilder<PostProcessVolume>& type) {
    type.Field("hasBloom", &PostProcessVolume::hasBloom);
}

PostProcessProfile* PostProcessVolume::sharedProfile() const {
    Renderer* renderer = engine().GetSubsystem<Renderer>();
    return renderer ? &renderer->settings().postProcess : nullptr;
}

}
