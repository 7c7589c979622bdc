#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

/// The ears of the scene, usually on the camera: 3D sources are heard from its place and turned with its
/// rotation. One hears at a time, the one enabled last; with none, 3D sources are heard from the origin.
class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    AudioSystem* m_system = nullptr;
};

} // namespace engine
