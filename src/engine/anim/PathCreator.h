#pragma once

#include "engine/anim/Path.h"
#include "engine/core/Engine.h"

#include <vector>

namespace engine {

/// Holds a path declared in scene data, its points relative to its own object, and hands it out in world
/// space to movers (a follower keeps a PathCreator* field and asks path() each frame). The world path is
/// rebuilt when the points, the type or the closed flag change or the object moves; then the path's change
/// listeners and `pathUpdated` hear of it.
class PathCreator : public Component {
public:
    /// Control points in the object's own space, metres.
    std::vector<Vector3> points;
    PathType type = PathType::Polyline;
    bool closed = false;
    /// Calls bound in scene data, made after every change of the path.
    engine::Event pathUpdated;

    static void Describe(TypeBuilder<PathCreator>& type);

    /// The path in world space, up to date with the fields and the object's placement.
    const Path& path();
    /// For listeners in code: path().AddChangeListener works too, this spares the const.
    int AddChangeListener(std::function<void()> listener, std::weak_ptr<void> owner = {});
    void RemoveChangeListener(int id) { m_path.RemoveChangeListener(id); }
    void SetPoints(std::vector<Vector3> localPoints);

protected:
    void Awake() override;
    /// Notices moves of its object and edits of its fields even when no mover asks.
    void Update() override;

private:
    void Refresh();

    Path m_path;
    std::vector<Vector3> m_builtPoints;
    PathType m_builtType = PathType::Polyline;
    bool m_builtClosed = false;
    Matrix4 m_builtMatrix{1.0f};
    bool m_built = false;
};

} // namespace engine
