#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk::gameservices {

class LocalGameServices;

/// The local service's achievements screen, on the root of its prefab. Each child of `list` is one
/// achievement, named by its identifier, with an "Icon" image, a "Status" label and a "Lock" mark; on start
/// the unlocked ones show their date and the locked ones stay dimmed.
class AchievementsScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> list;
    /// Shows "n / total unlocked".
    engine::Ref<engine::GameObject> count;

    static void Describe(engine::TypeBuilder<AchievementsScreen>& type);
    /// Closes the screen, back to the scene beneath.
    void Close();

protected:
    void Start() override;
};

/// The local service's leaderboard screen: the player's posted totals, best first, with their dates; the one
/// posted last (the current total) is marked, in the last row with its true rank if it is not among the best.
/// Each child of `rows` has "Rank", "Score" and "Date" labels and a "Current" mark; `empty` shows when no
/// score was posted yet.
class LeaderboardScreen : public engine::Component {
public:
    std::string board = "TopRider";
    engine::Ref<engine::GameObject> rows;
    engine::Ref<engine::GameObject> empty;

    static void Describe(engine::TypeBuilder<LeaderboardScreen>& type);
    void Close();

protected:
    void Start() override;
};

/// A short notice over the game, "Achievement unlocked: Gold", that touches pass through. Unlocks that come
/// together are shown one after the other; the object removes itself when none is left.
class UnlockToast : public engine::Component {
public:
    /// The label that shows the notice.
    engine::Ref<engine::GameObject> label;
    /// seconds of real time each notice stays, so a paused game still shows it
    float duration = 2.5f;

    static void Describe(engine::TypeBuilder<UnlockToast>& type);
    void Enqueue(std::string achievementTitle);
    std::size_t waiting() const { return m_queue.size(); }

protected:
    void Update() override;

private:
    void ShowNext();

    std::vector<std::string> m_queue;
    float m_shownFor = 0.0f;
    bool m_showing = false;
};

/// "25 Dec 2026" for a time in seconds since 1970-01-01 UTC, in the player's local time.
std::string FormatRecordDate(std::int64_t secondsSinceEpoch);

void RegisterLocalGameServicesComponents(engine::ComponentRegistry& registry);

}
