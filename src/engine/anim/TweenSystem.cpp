/*
 * Runs the tweens from one list. Start adds an entry, FrameBegin advances it, Begin records the
 * start value once the delay is over, Apply writes the value for a fraction and Finish marks the
 * entry done. Handles reach entries by id through m_byId. Ended entries are only marked;
 * FrameBegin removes them from the list and the map after its loop, so completion calls may start
 * or kill tweens while the list is being walked.
 */
#include "engine/anim/TweenSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A tween whose elapsed time is this close to its duration has ended (float frame times add up short).
constexpr double kEndEpsilon = 1e-6;

// A uniform z with a uniform angle spreads the directions evenly over the sphere. The radius of
// the circle at z follows from the unit length (z = 0.6 gives 0.8); the max keeps rounding from
// putting a negative number under the root.
Vector3 RandomUnit(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

/// A unit direction with the axes that do not shake (strength 0) taken out; unchanged if nothing is left.
Vector3 Masked(const Vector3& direction, const Vector3& strength) {
    // With strength (5, 0, 5), the direction (0.6, 0.8, 0) loses its y and is stretched back to
    // (1, 0, 0), so the shake keeps its full size.
    Vector3 masked = direction;
    for (int i = 0; i < 3; ++i) {
        if (strength[i] == 0.0f) {
            masked[i] = 0.0f;
        }
    }
    const float length = glm::length(masked);
    return length > 1e-4f ? masked / length : direction;
}

/// `direction` turned by up to `degrees` about a random axis across it.
Vector3 Deviate(const Vector3& direction, float degrees, Random& random) {
    Vector3 axis = glm::cross(direction, RandomUnit(random));
    // The random vector was almost parallel to the direction and gives no usable axis. x serves
    // instead, or y if the direction itself lies close to x.
    if (glm::dot(axis, axis) < 1e-8f) {
        axis = glm::cross(direction, std::abs(direction.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
    }
    const float angle = glm::radians(random.Range(-degrees, degrees));
    return glm::angleAxis(angle, glm::normalize(axis)) * direction;
}

} // namespace

// State of one tween. Entries are held by unique_ptr, so the raw pointers in m_byId and references
// taken in the loops stay valid when the list grows.
struct TweenSystem::Running {
    std::uint64_t id = 0;
    Settings settings;
    GameObject* object = nullptr;
    std::weak_ptr<void> objectLife;
    std::weak_ptr<void> link;
    // Tells a link that was never set from one whose owner has expired; the weak_ptr alone reports
    // both as expired.
    bool linked = false;
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;
    bool unscaled = false;
    std::function<void()> onComplete;
    int createdFrame = 0;
    /// Seconds waited before the start, then seconds since the start.
    double waited = 0.0;
    double elapsed = 0.0;
    bool begun = false;
    bool done = false;
    Vector3 from{0.0f};
    Quaternion rotationFrom{1.0f, 0.0f, 0.0f, 0.0f};
    /// Shakes: offsets from the start at each shake, the first and the last zero.
    std::vector<Vector3> waypoints;
};

TweenSystem::TweenSystem(Engine& engine) : m_engine(engine) {}

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Start(GameObject& object, const Settings& settings) {
    auto running = std::make_unique<Running>();
    running->id = m_nextId++;
    running->settings = settings;
    // Written as a negation so that NaN is caught along with negative durations.
    if (!(running->settings.duration >= 0.0f)) {
        Log::Warning("tween on '" + object.Path() + "': duration " + std::to_string(settings.duration) +
                     " s is not valid; it ends at once");
        running->settings.duration = 0.0f;
    }
    running->object = &object;
    running->objectLife = object.lifetime();
    const bool shake = settings.kind == Kind::ShakePosition || settings.kind == Kind::ShakeRotation;
    running->ease = shake ? Ease::Linear : Ease::OutQuad;
    // FrameBegin skips the tween until the frame count has passed this value, which leaves the
    // caller time to chain its setters.
    running->createdFrame = m_engine.time().frameCount();
    Running* raw = running.get();
    m_byId[raw->id] = raw;
    m_tweens.push_back(std::move(running));
    return Tween(this, m_life, raw->id);
}

TweenSystem::Running* TweenSystem::FindRunning(std::uint64_t id) const {
    auto found = m_byId.find(id);
    // An ended tween stays in the map until the next sweep, so it is filtered out here and handles
    // see it as gone.
    return found == m_byId.end() || found->second->done ? nullptr : found->second;
}

// Has to be false before `object` is used, since the raw pointer outlives the object. A link set
// with an already expired owner counts as gone at once.
bool TweenSystem::Gone(const Running& tween) {
    return tween.objectLife.expired() || (tween.linked && tween.link.expired());
}

bool TweenSystem::IsActive(std::uint64_t id) const {
    const Running* tween = FindRunning(id);
    return tween && !Gone(*tween);
}

int TweenSystem::activeCount() const {
    return static_cast<int>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->done && !Gone(*t); }));
}

void TweenSystem::SetEase(std::uint64_t id, Ease ease) {
    if (Running* tween = FindRunning(id)) {
        tween->ease = ease;
    }
}

void TweenSystem::SetDelay(std::uint64_t id, float seconds) {
    if (Running* tween = FindRunning(id)) {
        // With 0 as the first argument, std::max also turns NaN into 0.
        tween->delay = std::max(0.0f, seconds);
    }
}

void TweenSystem::SetUnscaledTime(std::uint64_t id, bool unscaled) {
    if (Running* tween = FindRunning(id)) {
        tween->unscaled = unscaled;
    }
}

void TweenSystem::SetOnComplete(std::uint64_t id, std::function<void()> call) {
    if (Running* tween = FindRunning(id)) {
        tween->onComplete = std::move(call);
    }
}

void TweenSystem::SetLink(std::uint64_t id, std::weak_ptr<void> owner) {
    if (Running* tween = FindRunning(id)) {
        tween->link = std::move(owner);
        tween->linked = true;
    }
}

void TweenSystem::Kill(std::uint64_t id, bool complete) {
    if (Running* tween = FindRunning(id)) {
        Finish(*tween, complete);
    }
}

int TweenSystem::Kill(GameObject& object, bool complete) {
    int killed = 0;
    // By index: a completion call may start new tweens.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // The reference survives a completion call that adds tweens: the vector may move its
        // pointers, but not the Running they point to.
        Running& tween = *m_tweens[i];
        if (!tween.done && tween.object == &object && !Gone(tween)) {
            Finish(tween, complete);
            ++killed;
        }
    }
    return killed;
}

// Reads the start value when the delay is over, not when the tween is created, so a delayed tween
// sets out from wherever the object is by then.
void TweenSystem::Begin(Running& tween) {
    tween.begun = true;
    Transform& transform = tween.object->transform();
    const Settings& s = tween.settings;
    switch (s.kind) {
    case Kind::Move:
        tween.from = s.space == TweenSpace::World ? transform.position() : transform.localPosition();
        break;
    case Kind::Rotate:
        tween.rotationFrom = s.space == TweenSpace::World ? transform.rotation() : transform.localRotation();
        break;
    case Kind::Scale:
        tween.from = transform.localScale();
        break;
    case Kind::ShakePosition:
    case Kind::ShakeRotation: {
        tween.from = transform.localPosition();
        tween.rotationFrom = transform.localRotation();
        // Vibrato 10 over 0.5 s gives 5 segments and 6 waypoints. Two is the minimum, as it leaves
        // one waypoint between the zero ends.
        const int shakes =
            std::max(2, static_cast<int>(std::lround(static_cast<float>(s.vibrato) * s.duration)));
        const float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
        Random& random = m_engine.random();
        tween.waypoints.assign(static_cast<std::size_t>(shakes) + 1, Vector3(0.0f));
        Vector3 direction = Masked(RandomUnit(random), s.strength);
        for (int k = 1; k < shakes; ++k) {
            if (k > 1) {
                // Swings to the opposite side of the last shake, then strays by up to `randomness`
                // either way; 0 gives a plain back and forth along one line.
                direction = Masked(Deviate(-direction, randomness, random), s.strength);
            }
            // For 5 segments the four inner waypoints are scaled by 0.8, 0.6, 0.4 and 0.2. The
            // loop skips the first and last, which stay zero.
            const float decay =
                s.fadeOut ? static_cast<float>(shakes - k) / static_cast<float>(shakes) : 1.0f;
            tween.waypoints[static_cast<std::size_t>(k)] = direction * s.strength * decay;
        }
        break;
    }
    }
}

void TweenSystem::Apply(Running& tween, float fraction) {
    Transform& transform = tween.object->transform();
    const Settings& s = tween.settings;
    // At exactly 1 the stored target is written instead of an interpolated value, so no rounding
    // is left at the end.
    const bool atEnd = fraction == 1.0f;
    switch (s.kind) {
    case Kind::Move: {
        const Vector3 value = atEnd ? s.to : glm::mix(tween.from, s.to, fraction);
        if (s.space == TweenSpace::World) {
            transform.SetPosition(value);
        } else {
            transform.SetLocalPosition(value);
        }
        break;
    }
    case Kind::Rotate: {
        // glm::slerp turns the short way.
        const Quaternion value =
            atEnd ? s.rotationTo : glm::slerp(tween.rotationFrom, s.rotationTo, fraction);
        if (s.space == TweenSpace::World) {
            transform.SetRotation(value);
        } else {
            transform.SetLocalRotation(value);
        }
        break;
    }
    case Kind::Scale:
        transform.SetLocalScale(atEnd ? s.to : glm::mix(tween.from, s.to, fraction));
        break;
    case Kind::ShakePosition:
    case Kind::ShakeRotation: {
        const std::size_t segments = tween.waypoints.size() - 1;
        // With 5 segments, fraction 0.5 gives 2.5: halfway between waypoints 2 and 3. The clamp
        // keeps an easing value outside 0 to 1 from indexing past the waypoints, and the cap on
        // the index leaves room for index + 1.
        const float along = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(segments);
        const std::size_t index = std::min(static_cast<std::size_t>(along), segments - 1);
        const Vector3 offset = atEnd ? Vector3(0.0f)
                                     : glm::mix(tween.waypoints[index], tween.waypoints[index + 1],
                                                along - static_cast<float>(index));
        if (s.kind == Kind::ShakePosition) {
            transform.SetLocalPosition(tween.from + offset);
        } else {
            // Multiplied on the right, so the offset turns about the object's own axes as they
            // stood at the start.
            transform.SetLocalRotation(tween.rotationFrom * QuaternionFromEuler(offset));
        }
        break;
    }
    }
}

void TweenSystem::Finish(Running& tween, bool complete) {
    if (tween.done) {
        return;
    }
    // Set before the completion call, so a Kill from inside it finds the tween ended and cannot
    // make the call a second time.
    tween.done = true;
    if (!complete || Gone(tween)) {
        return;
    }
    // A tween completed while still waiting has no start value yet, and a shake needs it to put
    // the object back where it is.
    if (!tween.begun) {
        Begin(tween);
    }
    Apply(tween, 1.0f);
    if (tween.onComplete) {
        // Moved out first: the call may start or kill tweens.
        std::function<void()> call = std::move(tween.onComplete);
        call();
    }
}

void TweenSystem::FrameBegin() {
    const Time& time = m_engine.time();
    const int frame = time.frameCount();
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        Running& tween = *m_tweens[i];
        // Tweens started by completion calls during this loop join the end of the list and are
        // skipped here, as they carry the current frame number.
        if (tween.done || tween.createdFrame >= frame) {
            continue;
        }
        if (Gone(tween)) {
            tween.done = true;
            continue;
        }
        const double dt = tween.unscaled ? time.unscaledDeltaTime() : time.deltaTime();
        if (!tween.begun) {
            tween.waited += dt;
            // With a delay of 1 s and frames of 0.3 s the tween begins on the fourth, at 1.2 s,
            // and the extra 0.2 s counts as elapsed, so the total time does not stretch to whole
            // frames.
            if (tween.waited + kEndEpsilon < tween.delay) {
                continue;
            }
            Begin(tween);
            tween.elapsed = std::max(0.0, tween.waited - tween.delay);
        } else {
            tween.elapsed += dt;
        }
        const double duration = tween.settings.duration;
        // A duration of 0 always ends here, which keeps it out of the division below.
        if (tween.elapsed + kEndEpsilon >= duration) {
            Finish(tween, true);
        } else {
            Apply(tween, Evaluate(tween.ease, static_cast<float>(tween.elapsed / duration)));
        }
    }
    // Runs after the loop because erasing earlier would shift the indices. The map entry goes
    // together with its tween, as it would otherwise point to freed memory.
    std::erase_if(m_tweens, [this](const std::unique_ptr<Running>& tween) {
        if (tween->done) {
            m_byId.erase(tween->id);
            return true;
        }
        return false;
    });
}

} // namespace engine
