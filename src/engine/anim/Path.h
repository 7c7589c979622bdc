#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// What a mover does when its distance runs past either end of a path.
enum class EndOfPathInstruction {
    /// Starts over from the beginning (an open path jumps from its end to its start).
    Loop,
    /// Goes back and forth (ping-pong).
    Reverse,
    /// Stays at the end it reached.
    Stop,
};

enum class PathType {
    /// Straight segments between the points.
    Polyline,
    /// A smooth (centripetal Catmull-Rom) curve through every point.
    CatmullRom,
};

/// A curve through control points, open or closed, measured by distance along it (metres). A spline is
/// measured on a fine polyline through it. The rotation at a distance faces the direction of travel:
/// +z along the path, +y as close to world up as the path allows; under Reverse it turns round on the
/// way back. Listeners hear of every change of the points, the type or the closed flag.
class Path {
public:
    Path() = default;
    explicit Path(std::vector<Vector3> points, PathType type = PathType::Polyline, bool closed = false);
    /// Copies the curve, not the listeners.
    Path(const Path& other);
    Path& operator=(const Path& other);

    void SetPoints(std::vector<Vector3> points);
    void SetType(PathType type);
    void SetClosed(bool closed);
    /// Sets all three and tells the listeners once.
    void Set(std::vector<Vector3> points, PathType type, bool closed);

    const std::vector<Vector3>& points() const { return m_points; }
    PathType type() const { return m_type; }
    bool closed() const { return m_closed; }

    /// Metres from the start to the end (round to the start again when closed).
    float length() const { return m_length; }
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    /// Unit direction of travel at the distance.
    Vector3 GetDirectionAtDistance(float distance,
                                   EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Quaternion GetRotationAtDistance(float distance,
                                     EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    /// Distance along the path, in [0, length], of the path's point closest to `position`.
    float GetClosestDistanceAlongPath(const Vector3& position) const;
    Vector3 GetClosestPointOnPath(const Vector3& position) const {
        return GetPointAtDistance(GetClosestDistanceAlongPath(position), EndOfPathInstruction::Stop);
    }

    /// Calls `listener` after every change; with an `owner`, only while the owner lives (pass a component's
    /// lifetime()). Returns an id for RemoveChangeListener.
    int AddChangeListener(std::function<void()> listener, std::weak_ptr<void> owner = {});
    void RemoveChangeListener(int id);

private:
    struct Listener {
        int id = 0;
        std::function<void()> call;
        std::weak_ptr<void> owner;
        bool owned = false;
    };
    /// Where a distance lands: the segment of the measured polyline, the fraction along it and whether
    /// the mover is heading back.
    struct Place {
        std::size_t segment = 0;
        float fraction = 0.0f;
        bool backwards = false;
    };

    void Rebuild();
    void BuildSpline(bool closed);
    void Changed();
    Place Locate(float distance, EndOfPathInstruction end) const;

    std::vector<Vector3> m_points;
    PathType m_type = PathType::Polyline;
    bool m_closed = false;
    /// The measured polyline: its vertices and the distance of each from the start.
    std::vector<Vector3> m_samples;
    std::vector<float> m_distances;
    float m_length = 0.0f;
    std::vector<Listener> m_listeners;
    int m_nextListener = 1;
};

/// Turns +z towards `forward` with +y as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

/// Read by name ("Loop", "Reverse", "Stop") or number.
template <> struct FieldTraits<EndOfPathInstruction> {
    static bool Read(EndOfPathInstruction& out, const DataNode& node, LoadContext& ctx);
    static void Copy(EndOfPathInstruction& dst, const EndOfPathInstruction& src, const CopyMap&) {
        dst = src;
    }
};

/// Read by name ("Polyline", "CatmullRom") or number.
template <> struct FieldTraits<PathType> {
    static bool Read(PathType& out, const DataNode& node, LoadContext& ctx);
    static void Copy(PathType& dst, const PathType& src, const CopyMap&) { dst = src; }
};

} // namespace engine
