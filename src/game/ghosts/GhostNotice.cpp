/*
 * Keeps one notice object at a time, built from a prefab when Show finds none, given new text by
 * later calls, and destroyed by Tick once its time has run out.
 */
#include "game/ghosts/GhostNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr char kNoticePrefab[] = "prefabs/ui/ghost_notice.json";
constexpr char kLabelPath[] = "Pill/Label";
/// Seconds of real time: long enough to read a refusal's reason.
constexpr float kNoticeSeconds = 5.0f;

// Gives null for a missing notice, child or text component alike, so callers need a single test.
engine::ui::Text* Label(engine::GameObject* notice) {
    engine::GameObject* label = notice ? notice->FindChild(kLabelPath) : nullptr;
    return label ? label->GetComponent<engine::ui::Text>() : nullptr;
}

} // namespace

void GhostNotice::Show(const std::string& text) {
    if (!m_notice) {
        engine::PrefabRef prefab = m_engine.prefabs().Load(kNoticePrefab);
        m_notice = prefab ? m_engine.Instantiate(prefab, engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0))
                          : nullptr;
    }
    // Restarted for a reused notice too, so a second message gets its full five seconds.
    m_shownFor = 0.0f;
    if (engine::ui::Text* label = Label(m_notice.get())) {
        label->SetText(text);
    } else {
        // Without a prefab or label the message still reaches the log.
        engine::Log::Warning("Ghost notice not shown (" + std::string(kNoticePrefab) + "): " + text);
    }
}

void GhostNotice::Tick(float unscaledDeltaTime) {
    if (!m_notice) {
        return;
    }
    m_shownFor += unscaledDeltaTime;
    if (m_shownFor >= kNoticeSeconds) {
        m_engine.Destroy(*m_notice);
        m_notice = nullptr;
    }
}

std::string GhostNotice::shown() const {
    const engine::ui::Text* label = Label(m_notice.get());
    return label ? label->text : std::string();
}

} // namespace game
