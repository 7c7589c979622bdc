#pragma once

#include "sdk/notifications/NotificationService.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace game {

/// The game's one way to the local-notifications package; no state of its own beyond which package serves.
class OrvaneNotifications {
public:
    using Seconds = std::chrono::seconds;

    static void Initialize() { Initialize(true); }
    /// With `cancelPendingNotifications`, every pending notification of the game is cancelled.
    static void Initialize(bool cancelPendingNotifications);
    /// Schedules one notification at now + delay.
    static void SendNotification(const std::string& title, const std::string& text, Seconds timeDelayFromNow,
                                 const std::string& smallIcon, const std::string& largeIcon,
                                 const std::string& customData);
    static void SendNotification(const std::string& title, const std::string& text, std::int32_t hours,
                                 std::int32_t minutes, std::int32_t seconds, const std::string& smallIcon,
                                 const std::string& largeIcon, const std::string& customData);
    /// Schedules a notification at now + delay that repeats at the interval when one is given.
    static void SendRepeatNotification(const std::string& title, const std::string& text, Seconds timeDelayFromNow,
                                       std::optional<Seconds> repeatInterval, const std::string& smallIcon,
                                       const std::string& largeIcon, const std::string& customData);
    static std::optional<std::string> AppWasOpenFromNotification();

    /// The package in use; the desktop one until another is set (tests set a fake). Null restores it.
    static void SetService(std::shared_ptr<sdk::notifications::NotificationService> service);
    static sdk::notifications::NotificationService& Service();
};

} // namespace game
