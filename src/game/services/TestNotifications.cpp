/*
 * Keeps a come-back reminder pending while the game is out of focus: losing focus schedules a
 * repeating one, and starting or regaining focus cancels what is pending.
 */
#include "game/services/TestNotifications.h"

#include "engine/core/Log.h"
#include "game/services/OrvaneNotifications.h"

namespace game {

void TestNotifications::Describe(engine::TypeBuilder<TestNotifications>& type) { type.Field("words", &TestNotifications::words); }

void TestNotifications::Start() { OrvaneNotifications::Initialize(); }

void TestNotifications::OnApplicationFocus(bool focused) {
    if (focused) {
        OrvaneNotifications::Initialize();
        return;
    }
    // An empty list has to be turned away before the draw, since it has no valid index.
    if (words.empty()) {
        engine::Log::Warning("TestNotifications has no reminder texts; no reminder scheduled");
        return;
    }
    int index = engine().random().Range(0, static_cast<int>(words.size()));
    // The same 72 hours serve as delay and interval, so reminders fall due 72, 144 and 216 hours
    // after leaving, and so on.
    OrvaneNotifications::SendRepeatNotification(engine().application().productName(), words[index],
                                                std::chrono::hours(kReminderHours), std::chrono::hours(kReminderHours),
                                                "", "", "Opened from Notification");
}

void RegisterNotificationComponents(engine::ComponentRegistry& registry) {
    registry.Register<TestNotifications>("TestNotifications");
}

} // namespace game
