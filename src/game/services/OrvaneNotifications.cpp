/*
 * Turns the game's notification calls into records for one shared service. Both SendNotification
 * overloads end in SendRepeatNotification, which works out the due time and schedules. The service
 * is created on first use unless SetService has supplied one before.
 */
#include "game/services/OrvaneNotifications.h"

namespace game {

namespace {
// Returns a reference to the pointer itself, so SetService can replace it and Service can fill it.
// A function-local static is built on the first call, which avoids any dependence on start-up
// order between files.
std::shared_ptr<sdk::notifications::NotificationService>& Current() {
    static std::shared_ptr<sdk::notifications::NotificationService> service;
    return service;
}
} // namespace

void OrvaneNotifications::SetService(std::shared_ptr<sdk::notifications::NotificationService> service) {
    Current() = std::move(service);
}

// Use the reference at once: a later SetService may release the object behind it.
sdk::notifications::NotificationService& OrvaneNotifications::Service() {
    if (!Current()) {
        Current() = sdk::notifications::MakeDesktopNotificationService();
    }
    return *Current();
}

void OrvaneNotifications::Initialize(bool cancelPendingNotifications) {
    Service().Initialize(cancelPendingNotifications);
}

void OrvaneNotifications::SendNotification(const std::string& title, const std::string& text,
                                           Seconds timeDelayFromNow, const std::string& smallIcon,
                                           const std::string& largeIcon, const std::string& customData) {
    // An empty interval means the notification does not repeat.
    SendRepeatNotification(title, text, timeDelayFromNow, std::nullopt, smallIcon, largeIcon, customData);
}

void OrvaneNotifications::SendNotification(const std::string& title, const std::string& text, std::int32_t hours,
                                           std::int32_t minutes, std::int32_t seconds, const std::string& smallIcon,
                                           const std::string& largeIcon, const std::string& customData) {
    // The parts add up in seconds: 1 hour, 2 minutes and 3 seconds give 3600 + 120 + 3 = 3723.
    SendNotification(title, text, std::chrono::hours(hours) + std::chrono::minutes(minutes) + Seconds(seconds),
                     smallIcon, largeIcon, customData);
}

void OrvaneNotifications::SendRepeatNotification(const std::string& title, const std::string& text,
                                                 Seconds timeDelayFromNow, std::optional<Seconds> repeatInterval,
                                                 const std::string& smallIcon, const std::string& largeIcon,
                                                 const std::string& customData) {
    // The due time is an absolute wall-clock moment, fixed when this call is made.
    sdk::notifications::Notification notification{title,      text, smallIcon, largeIcon, customData,
                                                  std::chrono::system_clock::now() + timeDelayFromNow,
                                                  repeatInterval};
    Service().Schedule(notification);
}

std::optional<std::string> OrvaneNotifications::AppWasOpenFromNotification() {
    return Service().OpenedFromData();
}

} // namespace game
