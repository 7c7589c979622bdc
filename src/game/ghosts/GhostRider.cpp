/*
 * Builds a look-alike of the player's vehicle and moves it through a recorded run. The constructor
 * makes one object per recorded part, in the run's order, and copies the matching shapes onto it.
 * PoseAt then finds the sample for a clock and applies its poses by index, so m_parts must keep
 * that order. The objects belong to the scene, which may drop them first; m_rootAlive is therefore
 * checked before the raw pointers are used.
 */
#include "game/ghosts/GhostRider.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

/// Copies the shapes drawn under `source` (its own and its children's) onto new objects under `target`.
void CopyShapes(engine::Engine& engine, const engine::GameObject& source, engine::GameObject& target,
                const engine::Color& tint) {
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
        drawn->color = tint;
        drawn->emission = tint * 0.35f;
        drawn->unlit = true;
        drawn->translucent = true;
        drawn->castShadows = false;
        drawn->receiveShadows = false;
    }
}

} // namespace

GhostRider::GhostRider(engine::Engine& engine, engine::GameObject& playerRoot, RunRecord run,
                       engine::Color tint, const char* name)
    : m_engine(engine), m_run(std::move(run)) {
    m_root = &engine.CreateGameObject(name);
    m_rootAlive = m_root->lifetime();
    // A part the player's vehicle lacks still gets an empty object, or later parts would take the
    // wrong poses.
    for (const std::string& part : m_run.parts) {
        engine::GameObject& ghostPart = engine.CreateGameObject(part, m_root);
        if (const engine::GameObject* source = playerRoot.FindChild(part)) {
            // Poses hold position and rotation but no scale, so it is taken from the player's part
            // once, here.
            ghostPart.transform().SetLocalScale(source->transform().localScale());
            CopyShapes(engine, *source, ghostPart, tint);
        }
        m_parts.push_back(&ghostPart);
    }
    PoseAt(0);
}

GhostRider::~GhostRider() {
    if (!m_rootAlive.expired()) {
        m_engine.Destroy(*m_root);
    }
}

void GhostRider::PoseAt(std::int64_t clock) {
    if (m_rootAlive.expired() || m_run.frames.empty()) {
        return;
    }
    // The clock has gone back, as when a replay starts, so the search begins again from the first
    // sample.
    if (m_frame < m_run.frames.size() && m_run.frames[m_frame].clock > clock) {
        m_frame = 0;
    }
    // Resumes from the last sample found, which keeps a steadily advancing clock cheap. With
    // samples at 0, 10 and 20, clock 15 stops at the second; past 20 the last one holds.
    while (m_frame + 1 < m_run.frames.size() && m_run.frames[m_frame + 1].clock <= clock) {
        ++m_frame;
    }
    const RunFrame& frame = m_run.frames[m_frame];
    for (std::size_t i = 0; i < m_parts.size() && i < frame.poses.size(); ++i) {
        float position[3];
        float rotation[4];
        PoseValues(frame.poses[i], position, rotation);
        // Poses are set in world space, so the root's own position does not shift them.
        m_parts[i]->transform().SetPosition({position[0], position[1], position[2]});
        // The constructor takes w first, while the unpacked values have it last.
        m_parts[i]->transform().SetRotation(
            engine::Quaternion(rotation[3], rotation[0], rotation[1], rotation[2]));
    }
}

} // namespace game
