/*
 * Answers questions about a curve by distance: Rebuild turns the control points into a polyline of
 * samples with a running distance for each, and the queries use that table instead of the curve
 * formula. Point and direction queries go through Locate, which maps a distance to a segment and a
 * fraction; the rotation is built from the direction. The setters funnel into Set, which rebuilds
 * before it calls the listeners, so they see the finished curve. Samples, distances and length
 * belong together and are only valid for the points, type and closed flag they were built from.
 */
#include "engine/anim/Path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

namespace engine {

namespace {

/// Polyline vertices per spline segment: fine enough that the measured length is within a fraction of a
/// per cent of the curve's and the rotation turns in small steps.
constexpr int kSamplesPerSegment = 32;

/// A point of the centripetal Catmull-Rom segment from p1 to p2, at s in [0, 1].
Vector3 CatmullRomPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float s) {
    // Knot spacing is the square root of the chord length; coincident points get a tiny spacing.
    auto knot = [](const Vector3& a, const Vector3& b) {
        // A chord of 4 m gives a spacing of 2. The floor keeps the knot differences, which are
        // divisors below, from being zero where two points coincide.
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * s;
    // Three rounds of linear blends, from four points to three, to two, to one. At s = 0, t equals
    // t1, so a1, a2 and b1 are all p1 and the result is p1; at s = 1 it is p2 in the same way.
    const Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, hence the casts to
               // unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// Reads an enumeration by one of its names (any case) or by its number.
template <class E, std::size_t N>
bool ReadNamed(E& out, const DataNode& node, LoadContext& ctx, const std::array<std::string_view, N>& names) {
    // Text is only compared with the names: a number written as a string takes this branch and
    // ends in the error.
    if (auto name = node.String()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (SameName(names[i], *name)) {
                out = static_cast<E>(i);
                return true;
            }
        }
    } else if (auto number = node.Number()) {
        // The checks come before the cast, so it only sees whole numbers in range: with three
        // names 2 passes, while 3, -1, 1.5 and NaN are refused.
        if (*number >= 0 && *number < static_cast<double>(N) && *number == std::floor(*number)) {
            out = static_cast<E>(static_cast<int>(*number));
            return true;
        }
    }
    // Builds a list such as "Loop, Reverse or Stop" for the message; `out` keeps its old value on
    // this path.
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
        expected += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    }
    ctx.Error("expected " + expected + ", found " + node.Dump());
    return false;
}

} // namespace

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    // A direction of almost no length cannot be normalized, so it yields the identity rotation.
    if (glm::dot(forward, forward) < 1e-12f) {
        return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const Vector3 f = glm::normalize(forward);
    Vector3 right = glm::cross(up, f);
    // Facing straight along `up`: any up across the direction will do.
    for (const Vector3& fallback : {Vector3(0, 0, 1), Vector3(1, 0, 0)}) {
        // Tested before each replacement, so the first usable axis stays. With forward and up both
        // +y the cross product is zero, the +z fallback gives right = -x, and +y of the result
        // then points along +z. The +x fallback is needed only when forward and up both lie along
        // z.
        if (glm::dot(right, right) >= 1e-10f) {
            break;
        }
        right = glm::cross(fallback, f);
    }
    right = glm::normalize(right);
    const Vector3 u = glm::cross(f, right);
    // The columns are the images of +x, +y and +z; right, u and f form a right-handed orthonormal
    // basis, which quat_cast requires.
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

Path::Path(std::vector<Vector3> points, PathType type, bool closed)
    : m_points(std::move(points)), m_type(type), m_closed(closed) {
    Rebuild();
}

Path::Path(const Path& other)
    : m_points(other.m_points), m_type(other.m_type), m_closed(other.m_closed), m_samples(other.m_samples),
      m_distances(other.m_distances), m_length(other.m_length) {}

// The target keeps its own listeners and tells them of the new curve; assigning a path to itself
// tells nobody.
Path& Path::operator=(const Path& other) {
    if (this != &other) {
        m_points = other.m_points;
        m_type = other.m_type;
        m_closed = other.m_closed;
        m_samples = other.m_samples;
        m_distances = other.m_distances;
        m_length = other.m_length;
        Changed();
    }
    return *this;
}

void Path::SetPoints(std::vector<Vector3> points) {
    Set(std::move(points), m_type, m_closed);
}

// Set takes the points by value, so this passes a copy and the move into m_points does not read
// from itself.
void Path::SetType(PathType type) {
    Set(m_points, type, m_closed);
}

void Path::SetClosed(bool closed) {
    Set(m_points, m_type, closed);
}

// Listeners are called even if the new values equal the old ones; a caller that cares must compare
// first.
void Path::Set(std::vector<Vector3> points, PathType type, bool closed) {
    m_points = std::move(points);
    m_type = type;
    m_closed = closed;
    Rebuild();
    Changed();
}

void Path::Rebuild() {
    m_samples.clear();
    m_distances.clear();
    m_length = 0.0f;
    const std::size_t n = m_points.size();
    if (n == 0) {
        return;
    }
    // One point cannot form a loop, so the closed flag is ignored for it and the path is a single
    // sample of length 0.
    const bool closed = m_closed && n >= 2;
    if (m_type == PathType::Polyline || n < 2) {
        m_samples = m_points;
        if (closed) {
            m_samples.push_back(m_points.front());
        }
    } else {
        BuildSpline(closed);
    }
    m_distances.reserve(m_samples.size());
    // Yields one entry per sample, never decreasing, as the binary search in Locate needs. Points
    // (0,0,0), (3,0,0), (3,4,0) give 0, 3, 7; closing the path adds a fourth entry, 12.
    m_distances.push_back(0.0f);
    for (std::size_t i = 1; i < m_samples.size(); ++i) {
        m_distances.push_back(m_distances.back() + glm::length(m_samples[i] - m_samples[i - 1]));
    }
    m_length = m_distances.back();
}

void Path::BuildSpline(bool closed) {
    // Repeated points would make the curve loop back on itself between them.
    std::vector<Vector3> points;
    for (const Vector3& p : m_points) {
        if (points.empty() || p != points.back()) {
            points.push_back(p);
        }
    }
    // at() already wraps round, so a last point equal to the first would add a segment of no
    // length. One removal is enough, because neighbours already differ: A, B, B, A becomes A, B, A
    // and then A, B.
    if (closed && points.size() > 1 && points.back() == points.front()) {
        points.pop_back();
    }
    const std::size_t n = points.size();
    m_samples.push_back(points.front());
    // All points coincide: the single sample leaves the length at 0, and at() below may count on
    // two points.
    if (n < 2) {
        return;
    }
    // Beyond an open end the curve continues straight: a phantom point mirrors the neighbour.
    auto at = [&](std::ptrdiff_t i) -> Vector3 {
        const auto count = static_cast<std::ptrdiff_t>(n);
        if (closed) {
            // % keeps the sign of i, so the count is added before the second one: for four points,
            // -1 becomes 3.
            return points[static_cast<std::size_t>(((i % count) + count) % count)];
        }
        if (i < 0) {
            // Points at x = 0 and x = 2 put the phantom at x = -2.
            return 2.0f * points[0] - points[1];
        }
        if (i >= count) {
            return 2.0f * points[n - 1] - points[n - 2];
        }
        return points[static_cast<std::size_t>(i)];
    };
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        // k starts at 1 because the previous segment, or the push before the loop, already added
        // the start. Four points give 97 samples when open and 129 when closed.
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float fraction = static_cast<float>(k) / static_cast<float>(kSamplesPerSegment);
            // The last sample is the control point itself, free of rounding, so a closed curve
            // ends exactly on its first point.
            m_samples.push_back(k == kSamplesPerSegment
                                    ? at(i + 1)
                                    : CatmullRomPoint(at(i - 1), at(i), at(i + 1), at(i + 2), fraction));
        }
    }
}

void Path::Changed() {
    std::erase_if(m_listeners, [](const Listener& l) { return l.owned && l.owner.expired(); });
    // A copy: a listener may add or remove listeners.
    const std::vector<Listener> listeners = m_listeners;
    // Since the copy is walked, a listener removed during this round may still be called, and one
    // added now first hears of the next change.
    for (const Listener& listener : listeners) {
        // Checked again because an earlier listener may have ended this one's owner.
        if (!listener.owned || !listener.owner.expired()) {
            listener.call();
        }
    }
}

int Path::AddChangeListener(std::function<void()> listener, std::weak_ptr<void> owner) {
    Listener entry;
    entry.id = m_nextListener++;
    entry.call = std::move(listener);
    // A default weak_ptr means no owner; one made from a live object is owned.
    entry.owned = owner.owner_before(std::weak_ptr<void>()) || std::weak_ptr<void>().owner_before(owner);
    // The move empties `owner`, so the test for ownership has to come first.
    entry.owner = std::move(owner);
    m_listeners.push_back(std::move(entry));
    return m_listeners.back().id;
}

void Path::RemoveChangeListener(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

Path::Place Path::Locate(float distance, EndOfPathInstruction end) const {
    Place place;
    // The default place, the start of segment 0, stands for anything that cannot be located,
    // including an infinite or NaN distance.
    if (m_samples.size() < 2 || m_length <= 0.0f || !std::isfinite(distance)) {
        return place;
    }
    float d = distance;
    switch (end) {
    case EndOfPathInstruction::Loop:
        // fmod keeps the sign: on a path of length 10, -3 stays -3 and becomes 7. A distance of
        // exactly 10 gives 0, the start.
        d = std::fmod(d, m_length);
        if (d < 0.0f) {
            d += m_length;
        }
        break;
    case EndOfPathInstruction::Reverse: {
        // One round trip is twice the length. With length 10, distance 13 lands at 7 heading back,
        // and -3 becomes 17, which lands at 3 heading back.
        float m = std::fmod(d, 2.0f * m_length);
        if (m < 0.0f) {
            m += 2.0f * m_length;
        }
        place.backwards = m > m_length;
        d = place.backwards ? 2.0f * m_length - m : m;
        break;
    }
    case EndOfPathInstruction::Stop:
        d = std::clamp(d, 0.0f, m_length);
        break;
    }
    // Finds the first vertex beyond d; the one before it starts the segment. With distances 0, 3,
    // 7 and d = 5 that is segment 1, fraction 0.5. At d = 7 nothing lies beyond, so the index is
    // capped to the last segment.
    const auto upper = std::upper_bound(m_distances.begin(), m_distances.end(), d);
    const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(upper - m_distances.begin() - 1, 0));
    place.segment = std::min(index, m_samples.size() - 2);
    const float span = m_distances[place.segment + 1] - m_distances[place.segment];
    place.fraction = span > 0.0f ? std::clamp((d - m_distances[place.segment]) / span, 0.0f, 1.0f) : 0.0f;
    return place;
}

Vector3 Path::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (m_samples.empty()) {
        return Vector3(0.0f);
    }
    if (m_samples.size() < 2) {
        return m_samples.front();
    }
    const Place place = Locate(distance, end);
    return glm::mix(m_samples[place.segment], m_samples[place.segment + 1], place.fraction);
}

Vector3 Path::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    // Without length there is no direction to normalize, so +z stands in, which LookRotation turns
    // into no rotation.
    if (m_samples.size() < 2 || m_length <= 0.0f) {
        return Vector3(0, 0, 1);
    }
    const Place place = Locate(distance, end);
    // A segment of no length (repeated points) takes the direction of the next real one, or the last before.
    Vector3 direction(0.0f);
    // A length above 0 means some segment has one, so one of the two searches finds a direction
    // before the normalize.
    for (std::size_t s = place.segment; s + 1 < m_samples.size() && glm::dot(direction, direction) == 0.0f;
         ++s) {
        direction = m_samples[s + 1] - m_samples[s];
    }
    for (std::size_t s = place.segment; s > 0 && glm::dot(direction, direction) == 0.0f; --s) {
        direction = m_samples[s] - m_samples[s - 1];
    }
    direction = glm::normalize(direction);
    return place.backwards ? -direction : direction;
}

Quaternion Path::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
    return LookRotation(GetDirectionAtDistance(distance, end));
}

// Projects the position onto each segment and keeps the nearest hit. The strict comparison lets
// the earliest of equal hits win, so the joint of a closed path reports 0, not the length. Fewer
// than two samples give 0.
float Path::GetClosestDistanceAlongPath(const Vector3& position) const {
    float best = 0.0f;
    float bestSquared = INFINITY;
    for (std::size_t i = 0; i + 1 < m_samples.size(); ++i) {
        const Vector3 a = m_samples[i];
        const Vector3 ab = m_samples[i + 1] - a;
        const float span = glm::dot(ab, ab);
        const float t = span > 0.0f ? std::clamp(glm::dot(position - a, ab) / span, 0.0f, 1.0f) : 0.0f;
        const Vector3 offset = position - (a + ab * t);
        const float squared = glm::dot(offset, offset);
        if (squared < bestSquared) {
            bestSquared = squared;
            best = m_distances[i] + t * (m_distances[i + 1] - m_distances[i]);
        }
    }
    return best;
}

bool FieldTraits<EndOfPathInstruction>::Read(EndOfPathInstruction& out, const DataNode& node,
                                             LoadContext& ctx) {
    // The order must match the enumerators, because ReadNamed casts the index of the name to the
    // enumeration.
    static constexpr std::array<std::string_view, 3> names = {"Loop", "Reverse", "Stop"};
    return ReadNamed(out, node, ctx, names);
}

bool FieldTraits<PathType>::Read(PathType& out, const DataNode& node, LoadContext& ctx) {
    // Same order as the enumerators of PathType, for the same cast.
    static constexpr std::array<std::string_view, 2> names = {"Polyline", "CatmullRom"};
    return ReadNamed(out, node, ctx, names);
}

} // namespace engine
