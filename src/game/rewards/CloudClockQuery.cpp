/*
 * Gets the time from a list of web services through a small state machine driven by Poll. One call
 * starts a request, later calls check whether it is done, and Handle judges the answer. A good
 * answer is stored with the device's seconds added; a bad one goes to Retry, which repeats the
 * service, moves to the next or ends in Fail. At most one request is pending at a time.
 */
#include "game/rewards/CloudClockQuery.h"

#include "engine/core/Log.h"
#include "game/rewards/DateFormat.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace game::rewards {

namespace {

/// The date text of an answer: `currentDateTime`, else `datetime`; empty when neither is a text.
std::string DateText(const nlohmann::json& answer) {
    // The order is the preference: a first member that is missing, empty or not a string lets the
    // second one count.
    for (const char* member : {"currentDateTime", "datetime"}) {
        auto it = answer.find(member);
        if (it != answer.end() && it->is_string() && !it->get<std::string>().empty()) {
            return it->get<std::string>();
        }
    }
    return "";
}

std::string FormatLogTime(TimePoint moment) {
    // Rounding down to the day, also for moments before 1970, leaves a remainder from 0 to under
    // 24 hours for the clock fields.
    auto day = std::chrono::floor<std::chrono::days>(moment);
    std::chrono::year_month_day ymd{day};
    std::chrono::hh_mm_ss<std::chrono::microseconds> time{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    return text;
}

} // namespace

int DeviceSecondOfMinute() {
    auto now = std::chrono::system_clock::now();
    return int(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() % 60);
}

CloudClockQuery::CloudClockQuery(Settings settings, std::shared_ptr<sdk::net::HttpClient> client)
    : m_settings(std::move(settings)), m_client(std::move(client)) {
    if (!m_settings.deviceSecond) {
        m_settings.deviceSecond = DeviceSecondOfMinute;
    }
    // Finishing here means Poll returns before it could index the empty list.
    if (m_settings.services.empty()) {
        m_errorMessage = "No cloud clock is configured";
        Fail();
    }
}

bool CloudClockQuery::Poll() {
    if (m_finished) {
        return true;
    }
    if (!m_pending) {
        m_pending = m_client->Get(m_settings.services[m_service].url, m_settings.timeout);
    }
    if (m_pending->done()) {
        // Moving the request out empties m_pending before the answer is handled, so after a retry
        // the next Poll starts a new request.
        auto pending = std::move(m_pending);
        Handle(pending->response());
    }
    return m_finished;
}

void CloudClockQuery::Handle(const sdk::net::HttpResponse& response) {
    const CloudClockService& service = m_settings.services[m_service];
    if (!response.ok) {
        Retry(response.error);
        return;
    }
    // An empty body ends the whole query, with no retry and no further service.
    if (response.body.empty()) {
        engine::Log::Error("Error Loading Cloud Clock: " + service.url + " Error:" + m_errorMessage);
        Fail();
        return;
    }
    // The false argument turns exceptions off: broken JSON gives a discarded value, which is not
    // an object and so yields an empty date text.
    nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    std::string dateText = answer.is_object() ? DateText(answer) : "";
    std::optional<TimePoint> time = ParseDateWithFormat(dateText, service.timeFormat);
    if (!time) {
        // Not an answer of the promised form: counted as a failed request of this service.
        Retry("Unreadable answer from " + service.name + ": " + response.body.substr(0, 80));
        return;
    }
    // A service time of 12:34:00 with a device second of 20 becomes 12:34:20.
    m_time = *time + std::chrono::seconds(m_settings.deviceSecond());
    engine::Log::Info("Time Cloud Clock: " + FormatLogTime(m_time));
    m_succeeded = true;
    m_finished = true;
}

void CloudClockQuery::Retry(const std::string& error) {
    const CloudClockService& service = m_settings.services[m_service];
    ++m_retries;
    engine::Log::Warning("Error Loading Cloud Clock " + service.url + ". Retrying connection " +
                         std::to_string(m_retries));
    m_errorMessage = error;
    // With maxRetries 3, two failures return here and the third moves on to the next service with
    // the count back at 0. Two services thus end in Fail after six failures, and errorMessage
    // keeps the last one.
    if (m_retries < m_settings.maxRetries) {
        return;
    }
    m_retries = 0;
    if (++m_service >= m_settings.services.size()) {
        Fail();
    }
}

void CloudClockQuery::Fail() {
    m_finished = true;
    m_succeeded = false;
}

} // namespace game::rewards
