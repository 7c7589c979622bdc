#pragma once

#include <filesystem>

namespace engine {

class Scene;

/// A service the engine drives at fixed points of the frame (physics, rendering, audio, UI).
/// docs/frame.md gives the order; every hook is optional.
class Subsystem {
public:
    virtual ~Subsystem() = default;

    /// After input is read and the clocks advanced, before any component runs this frame.
    virtual void FrameBegin() {}
    /// Once per physics step, after every FixedUpdate: step the world, report contacts.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    /// After every LateUpdate: draw, mix, lay out.
    virtual void Render() {}
    /// After end-of-frame routines and destruction.
    virtual void FrameEnd() {}
    /// Before the objects of a scene are destroyed by a scene load.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    /// The player dropped a file on the window.
    virtual void FileDropped(const std::filesystem::path& /*file*/) {}
};

}
