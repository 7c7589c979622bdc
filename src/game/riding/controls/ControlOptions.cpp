/*
 * Turns stored preferences into validated control options, doing as little as it can on each call.
 * The store's address and revision show whether to read at all, and a copy of the raw values shows
 * whether these options changed. Only then are they validated and the change count raised. Read
 * returns a reference to the reader's own member, so a later call can alter what the caller holds.
 */
#include "game/riding/controls/ControlOptions.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/state/PrefKeys.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {

// A phone lying flat or held upright reads at most 1 g along x; beyond a little more is a broken sensor.
constexpr float kMaxNeutral = 1.5f;

// Only reports: the fallback is wording for the log, and the caller must see that the default is
// really used.
void Tell(const std::string& source, const char* key, const std::string& value, const char* fallback) {
    engine::Log::Warning(source + ": \"" + key + "\" is " + value + ", not a value it can take; " + fallback +
                         " is used");
}

bool Switch(int value, const std::string& source, const char* key) {
    // Any number but 0 or 1 is reported and counts as off, so 2 does not mean on.
    if (value != 0 && value != 1) {
        Tell(source, key, std::to_string(value), "off");
    }
    return value == 1;
}

}

float ButtonScale(ButtonSize size) {
    switch (size) {
    case ButtonSize::Small: return 0.8f;
    case ButtonSize::Large: return 1.25f;
    case ButtonSize::Medium: break;
    }
    // Medium shares this result with any value outside the enum.
    return 1.0f;
}

const ControlOptions& ControlOptionsReader::Read(const engine::Preferences& prefs) {
    // Revisions are compared only within one store, as two stores could stand at the same number.
    if (m_read && m_readFrom == &prefs && m_readAt == prefs.revision()) {
        return m_options;
    }
    m_readFrom = &prefs;
    m_readAt = prefs.revision();
    Raw raw;
    raw.leftHanded = prefs.GetInt(prefs::kLeftHanded, 0);
    raw.buttonSize = prefs.GetInt(prefs::kButtonSize, 1);
    raw.tiltControl = prefs.GetInt(prefs::kTiltControl, 0);
    raw.tiltSensitivity = prefs.GetFloat(prefs::kTiltSensitivity, 1.0f);
    raw.tiltNeutral = prefs.GetFloat(prefs::kTiltNeutral, 0.0f);
    // Without a stored key the default bindings remain; a stored string goes to the parser
    // whatever it holds.
    raw.hasBindings = prefs.HasKey(prefs::kKeyBindings);
    if (raw.hasBindings) {
        raw.bindings = prefs.GetString(prefs::kKeyBindings, "");
    }
    // NaN never equals itself: compare its bits so a stored NaN is told once, not every step.
    const bool same = m_read && raw.leftHanded == m_raw.leftHanded && raw.buttonSize == m_raw.buttonSize &&
                      raw.tiltControl == m_raw.tiltControl && raw.hasBindings == m_raw.hasBindings &&
                      std::memcmp(&raw.tiltSensitivity, &m_raw.tiltSensitivity, sizeof(float)) == 0 &&
                      std::memcmp(&raw.tiltNeutral, &m_raw.tiltNeutral, sizeof(float)) == 0 &&
                      raw.bindings == m_raw.bindings;
    if (!same) {
        // Validation comes before the move, which leaves raw without its binding text. The first
        // read also counts as a change, taking the count from 0 to 1.
        Validate(raw);
        m_raw = std::move(raw);
        m_read = true;
        ++m_changes;
    }
    return m_options;
}

void ControlOptionsReader::Validate(const Raw& raw) {
    // Starts from the defaults, so a rejected value falls back to its default and not to the last
    // good setting, and the other options are unaffected.
    ControlOptions o;
    o.leftHanded = Switch(raw.leftHanded, m_source, prefs::kLeftHanded);
    // The range is checked before the cast, so a stored 3 never becomes an enum value.
    if (raw.buttonSize >= 0 && raw.buttonSize <= 2) {
        o.buttonSize = static_cast<ButtonSize>(raw.buttonSize);
    } else {
        Tell(m_source, prefs::kButtonSize, std::to_string(raw.buttonSize), "medium");
    }
    o.tiltControl = Switch(raw.tiltControl, m_source, prefs::kTiltControl);
    // Both limits are accepted. A value outside them is not clamped: 2.5 gives 1.0, not 2.0.
    if (std::isfinite(raw.tiltSensitivity) && raw.tiltSensitivity >= ControlOptions::kMinSensitivity &&
        raw.tiltSensitivity <= ControlOptions::kMaxSensitivity) {
        o.tiltSensitivity = raw.tiltSensitivity;
    } else {
        Tell(m_source, prefs::kTiltSensitivity, std::to_string(raw.tiltSensitivity), "1.0");
    }
    // The limit holds for both signs: -1.5 is kept, while 1.6 becomes 0.
    if (std::isfinite(raw.tiltNeutral) && std::abs(raw.tiltNeutral) <= kMaxNeutral) {
        o.tiltNeutral = raw.tiltNeutral;
    } else {
        Tell(m_source, prefs::kTiltNeutral, std::to_string(raw.tiltNeutral), "level (0)");
    }
    if (raw.hasBindings) {
        o.bindings = KeyBindings::Parse(raw.bindings, m_source);
    }
    m_options = o;
}

}
