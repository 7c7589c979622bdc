/*
 * Builds a visual double of the player's vehicle and poses it from recorded samples. The
 * constructor makes one object per recorded part, in the run's order, and copies the shapes from
 * the player's part of the same name; PoseAt then pairs parts and poses by index. The objects
 * belong to the scene, so a lifetime token taken from the root is tested before the stored
 * pointers are used.
 */
#include "game/ghosts/ReplayRider.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace game {

namespace {

/// The name the replayed vehicle's root carries in the scene.
constexpr char kReplayRootName[] = "ReplayRider";

/// Copies the shapes drawn under `source` (its children's) onto new objects under `target`, looking as
/// they do on the player's vehicle.
void CopyShapes(engine::Engine& engine, const engine::GameObject& source, engine::GameObject& target) {
    // Looks one level down: a child without a renderer is skipped together with whatever hangs
    // below it.
    for (const auto& child : source.children()) {
        const auto* shape = child->GetComponent<engine::MeshRenderer>();
        if (!shape) {
            continue;
        }
        engine::GameObject& copy = engine.CreateGameObject(child->name(), &target);
        copy.transform().SetLocalPosition(child->transform().localPosition());
        copy.transform().SetLocalRotation(child->transform().localRotation());
        copy.transform().SetLocalScale(child->transform().localScale());
        auto* drawn = copy.AddComponent<engine::MeshRenderer>();
        drawn->mesh = shape->mesh;
        drawn->size = shape->size;
        drawn->radius = shape->radius;
        drawn->height = shape->height;
        drawn->segments = shape->segments;
        drawn->model = shape->model;
        drawn->color = shape->color;
        drawn->texture = shape->texture;
        drawn->textureScale = shape->textureScale;
        drawn->emission = shape->emission;
        drawn->smoothness = shape->smoothness;
        drawn->unlit = shape->unlit;
        drawn->castShadows = shape->castShadows;
        drawn->receiveShadows = shape->receiveShadows;
    }
}

} // namespace

ReplayRider::ReplayRider(engine::Engine& engine, const engine::GameObject& playerRoot, RunRecord run)
    : m_engine(engine), m_run(std::move(run)) {
    m_root = &engine.CreateGameObject(kReplayRootName);
    m_rootAlive = m_root->lifetime();
    for (const std::string& part : m_run.parts) {
        engine::GameObject& copy = engine.CreateGameObject(part, m_root);
        // A part the player lacks still gets an empty object, because m_parts must keep the same
        // indexes as m_run.parts.
        if (const engine::GameObject* source = playerRoot.FindChild(part)) {
            copy.transform().SetLocalScale(source->transform().localScale());
            CopyShapes(engine, *source, copy);
        }
        m_parts.push_back(&copy);
    }
    if (!m_run.frames.empty()) {
        PoseAt(m_run.frames.front().clock);
    }
}

ReplayRider::~ReplayRider() {
    // When the scene has already taken the root away, m_root dangles and must not be passed to
    // Destroy.
    if (!m_rootAlive.expired()) {
        m_engine.Destroy(*m_root);
    }
}

engine::GameObject* ReplayRider::followed() const {
    if (m_rootAlive.expired() || m_parts.empty()) {
        return nullptr;
    }
    const auto chassis = std::find(m_run.parts.begin(), m_run.parts.end(), "Chassis");
    return chassis == m_run.parts.end() ? m_parts.front()
                                        : m_parts[static_cast<std::size_t>(chassis - m_run.parts.begin())];
}

void ReplayRider::PoseAt(std::int64_t clock) {
    if (m_rootAlive.expired() || m_run.frames.empty()) {
        return;
    }
    // Scrubbing jumps anywhere, so the sample is looked up rather than walked to.
    const auto after =
        std::upper_bound(m_run.frames.begin(), m_run.frames.end(), clock,
                         [](std::int64_t at, const RunFrame& frame) { return at < frame.clock; });
    // With samples at 100, 200 and 300, clock 250 finds 300 and steps back to 200; clock 50 finds
    // the first sample, has nothing before it and shows that one.
    const RunFrame& frame = after == m_run.frames.begin() ? m_run.frames.front() : *(after - 1);
    // Stops at the shorter of the two lists, so a sample with fewer poses leaves the remaining
    // parts where they were.
    for (std::size_t i = 0; i < m_parts.size() && i < frame.poses.size(); ++i) {
        float position[3];
        float rotation[4];
        PoseValues(frame.poses[i], position, rotation);
        m_parts[i]->transform().SetPosition({position[0], position[1], position[2]});
        // PoseValues writes x, y, z, w, while this constructor takes w first.
        m_parts[i]->transform().SetRotation(
            engine::Quaternion(rotation[3], rotation[0], rotation[1], rotation[2]));
    }
}

} // namespace game
