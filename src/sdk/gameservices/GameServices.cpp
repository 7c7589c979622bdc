/*
 * Turns result codes into fixed names for text such as logs.
 */
#include "sdk/gameservices/GameServices.h"

namespace sdk::gameservices {

const char* ResultCodeName(ResultCode code) {
    switch (code) {
    case ResultCode::NotLoggedIn:
        return "NotLoggedIn";
    case ResultCode::Success:
        return "Success";
    case ResultCode::AchievementSubmitFailed:
        return "AchievementSubmitFailed";
    case ResultCode::AchievementAlreadySubmitted:
        return "AchievementAlreadySubmitted";
    case ResultCode::ScoreSubmitFailed:
        return "ScoreSubmitFailed";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

}
