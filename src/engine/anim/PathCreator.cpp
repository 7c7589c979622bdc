/*
 * Keeps a world-space Path in step with local points by comparing the current inputs with those of
 * the last build. Awake, Update and the accessors all go through Refresh, so a caller gets a
 * current path whatever the order of updates.
 */
#include "engine/anim/PathCreator.h"

#include "engine/core/Log.h"

namespace engine {

void PathCreator::Describe(TypeBuilder<PathCreator>& type) {
    type.Field("points", &PathCreator::points)
        .Field("type", &PathCreator::type)
        .Field("closed", &PathCreator::closed)
        .Field("pathUpdated", &PathCreator::pathUpdated);
}

void PathCreator::Awake() {
    if (points.size() < 2) {
        Log::Warning("PathCreator on '" + gameObject().Path() + "' has " + std::to_string(points.size()) +
                     " point(s); a path needs at least 2");
    }
    Refresh();
}

void PathCreator::Update() {
    Refresh();
}

const Path& PathCreator::path() {
    Refresh();
    return m_path;
}

int PathCreator::AddChangeListener(std::function<void()> listener, std::weak_ptr<void> owner) {
    // Pending changes are applied first, so a new listener is not called for an edit made before
    // it was added.
    Refresh();
    return m_path.AddChangeListener(std::move(listener), std::move(owner));
}

void PathCreator::SetPoints(std::vector<Vector3> localPoints) {
    points = std::move(localPoints);
    Refresh();
}

void PathCreator::Refresh() {
    const Matrix4 matrix = transform().localToWorldMatrix();
    if (m_built && matrix == m_builtMatrix && points == m_builtPoints && type == m_builtType &&
        closed == m_builtClosed) {
        return;
    }
    const bool first = !m_built;
    m_built = true;
    // Recorded before anyone is told: a listener that calls path() then finds nothing changed
    // instead of rebuilding again.
    m_builtMatrix = matrix;
    m_builtPoints = points;
    m_builtType = type;
    m_builtClosed = closed;
    std::vector<Vector3> world;
    world.reserve(points.size());
    for (const Vector3& p : points) {
        world.push_back(Vector3(matrix * Vector4(p, 1.0f)));
    }
    m_path.Set(std::move(world), type, closed);
    // The first build is no change: nobody has seen the path yet.
    if (!first) {
        pathUpdated.Invoke();
    }
}

} // namespace engine
