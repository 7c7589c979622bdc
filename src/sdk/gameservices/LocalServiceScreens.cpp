/*
 * Fills the local service's screens from its records and runs the unlock notice. Both screens read
 * the records once, on start, and write them into rows the prefab already holds, so a later record
 * does not appear until the screen is opened again. The notice works from a queue instead: it
 * shows one title at a time, advances by real time and destroys its own object when the queue is
 * empty.
 */
#include "sdk/gameservices/LocalServiceScreens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/gameservices/LocalGameServices.h"

#include <ctime>
#include <map>

namespace sdk::gameservices {

namespace {

// Locked achievements keep this share of their icon's opacity.
constexpr float kLockedIconAlpha = 0.3f;

// A missing child or component is skipped, so a prefab may leave parts out.
void SetLabel(engine::GameObject& parent, std::string_view child, const std::string& value) {
    if (engine::GameObject* found = parent.FindChild(child)) {
        if (auto* label = found->GetComponent<engine::ui::Text>()) {
            label->SetText(value);
        }
    }
}

void SetChildActive(engine::GameObject& parent, std::string_view child, bool active) {
    if (engine::GameObject* found = parent.FindChild(child)) {
        found->SetActive(active);
    }
}

LocalGameServices* Service(engine::Engine& engine) {
    auto* service = engine.GetSubsystem<LocalGameServices>();
    if (!service) {
        engine::Log::Warning("game services: no local service; the screen shows nothing recorded");
    }
    return service;
}

}

std::string FormatRecordDate(std::int64_t secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    if (!localtime_r(&time, &parts)) {
        return "?";
    }
    char text[32];
    // strftime returns 0 when the text does not fit, and the buffer's contents are then
    // unspecified.
    return std::strftime(text, sizeof text, "%d %b %Y", &parts) ? text : "?";
}

void AchievementsScreen::Describe(engine::TypeBuilder<AchievementsScreen>& type) {
    type.Field("list", &AchievementsScreen::list)
        .Field("count", &AchievementsScreen::count)
        .Method("Close", &AchievementsScreen::Close);
}

void AchievementsScreen::Close() { engine().Destroy(gameObject()); }

void AchievementsScreen::Start() {
    std::map<std::string, std::int64_t> unlockedAt;
    if (auto* service = Service(engine())) {
        for (const auto& unlock : service->Unlocks()) {
            // emplace keeps the first time seen if an identifier comes twice.
            unlockedAt.emplace(unlock.id, unlock.unlockedAt);
        }
    }
    if (!list) {
        return;
    }
    std::size_t unlocked = 0;
    for (const auto& row : list->children()) {
        // Rows match by name, so a row's name must equal the submitted identifier exactly.
        const auto found = unlockedAt.find(row->name());
        const bool isUnlocked = found != unlockedAt.end();
        unlocked += isUnlocked ? 1 : 0;
        SetLabel(*row, "Status", isUnlocked ? "Unlocked " + FormatRecordDate(found->second) : "Locked");
        SetChildActive(*row, "Lock", !isUnlocked);
        if (engine::GameObject* icon = row->FindChild("Icon")) {
            if (auto* image = icon->GetComponent<engine::ui::Image>()) {
                engine::Color color = image->color;
                color.a = isUnlocked ? 1.0f : kLockedIconAlpha;
                image->SetColor(color);
            }
        }
    }
    // Counts rows rather than records: 3 matches in 12 rows read "3 / 12 unlocked", and an unlock
    // with no row is left out.
    if (count) {
        if (auto* label = count->GetComponent<engine::ui::Text>()) {
            label->SetText(std::to_string(unlocked) + " / " + std::to_string(list->childCount()) + " unlocked");
        }
    }
}

void LeaderboardScreen::Describe(engine::TypeBuilder<LeaderboardScreen>& type) {
    type.Field("board", &LeaderboardScreen::board)
        .Field("rows", &LeaderboardScreen::rows)
        .Field("empty", &LeaderboardScreen::empty)
        .Method("Close", &LeaderboardScreen::Close);
}

void LeaderboardScreen::Close() { engine().Destroy(gameObject()); }

void LeaderboardScreen::Start() {
    std::vector<engine::PreferenceRecords::Score> scores;
    if (auto* service = Service(engine())) {
        scores = service->Scores(board);
    }
    if (empty) {
        empty->SetActive(scores.empty());
    }
    if (!rows) {
        return;
    }
    const std::size_t shown = rows->childCount();
    // The list's size stands for "no latest score", as no index can equal it.
    std::size_t latest = scores.size();
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i].latest) {
            latest = i;
        }
    }
    for (std::size_t row = 0; row < shown; ++row) {
        engine::GameObject& line = *rows->GetChild(row);
        std::size_t index = row;
        // The current total keeps its place on the screen even when it is not among the best.
        if (row + 1 == shown && latest < scores.size() && latest >= shown) {
            // With 10 rows and the latest score at index 14, the last row shows it as #15 in place
            // of the tenth.
            index = latest;
        }
        // Rows beyond the recorded scores are hidden.
        if (index >= scores.size()) {
            line.SetActive(false);
            continue;
        }
        line.SetActive(true);
        // The rank is the position in the list, so it relies on Scores returning the best first.
        SetLabel(line, "Rank", "#" + std::to_string(index + 1));
        SetLabel(line, "Score", std::to_string(scores[index].score));
        SetLabel(line, "Date", FormatRecordDate(scores[index].postedAt));
        SetChildActive(line, "Current", index == latest);
    }
}

void UnlockToast::Describe(engine::TypeBuilder<UnlockToast>& type) {
    type.Field("label", &UnlockToast::label).Field("duration", &UnlockToast::duration);
}

void UnlockToast::Enqueue(std::string achievementTitle) {
    m_queue.push_back(std::move(achievementTitle));
    // While a notice is up the title only waits; Update brings it on later through ShowNext.
    if (!m_showing) {
        ShowNext();
    }
}

void UnlockToast::ShowNext() {
    m_showing = !m_queue.empty();
    m_shownFor = 0.0f;
    if (!m_showing) {
        engine().Destroy(gameObject());
        return;
    }
    if (label) {
        if (auto* text = label->GetComponent<engine::ui::Text>()) {
            text->SetText("Achievement unlocked: " + m_queue.front());
        }
    }
    // Removed as soon as its turn starts, so waiting() counts only the titles still to come.
    m_queue.erase(m_queue.begin());
}

void UnlockToast::Update() {
    // A toast that has no title yet must not count time, or ShowNext would find an empty queue and
    // destroy it.
    if (!m_showing) {
        return;
    }
    m_shownFor += engine().time().unscaledDeltaTime();
    if (m_shownFor >= duration) {
        // Restarts the timer for the next title: three unlocks together at 2.5 s each stay up for
        // about 7.5 s in all.
        ShowNext();
    }
}

void RegisterLocalGameServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<AchievementsScreen>("AchievementsScreen");
    registry.Register<UnlockToast>("UnlockToast");
    registry.Register<LeaderboardScreen>("LeaderboardScreen");
}

}
