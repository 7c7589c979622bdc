#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

struct PostProcessProfile;

/// A post-processing volume that covers the whole scene. Every volume shares one profile, the renderer's,
/// so a change made through it lasts until the application ends, whatever scene comes next.
class PostProcessVolume : public Component {
public:
    /// The profile carries a bloom override; without one, bloom cannot be switched through this volume.
    bool hasBloom = true;

    static void Describe(TypeBuilder<PostProcessVolume>& type);

    /// The shared profile, or null with no renderer.
    PostProcessProfile* sharedProfile() const;
};

}
