#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace game {

/// Schedules the come-back reminder when the player leaves, and cancels every pending one on return.
class TestNotifications : public engine::Component {
public:
    /// hours until the first reminder, and between repeats
    static constexpr int kReminderHours = 72;

    /// the possible reminder texts, at least one
    std::vector<std::string> words{"We Miss You", "Please Come Back", "More places to explore"};

    static void Describe(engine::TypeBuilder<TestNotifications>& type);
    void OnApplicationFocus(bool focused) override;

protected:
    void Start() override;
};

/// Registers the notification components by the names scene files use.
void RegisterNotificationComponents(engine::ComponentRegistry& registry);

} // namespace game
