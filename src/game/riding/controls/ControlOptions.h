#pragma once

#include "game/riding/controls/KeyBindings.h"

#include <cstdint>
#include <string>

namespace engine {
class Preferences;
}

namespace game {

enum class ButtonSize { Small = 0, Medium = 1, Large = 2 };

/// The player's control options, as the controls panel stores them.
struct ControlOptions {
    bool leftHanded = false;
    ButtonSize buttonSize = ButtonSize::Medium;
    bool tiltControl = false;
    /// Scale of the tilt, 0.5 to 2.0.
    float tiltSensitivity = 1.0f;
    /// The device acceleration's x that counts as level, g.
    float tiltNeutral = 0.0f;
    KeyBindings bindings = KeyBindings::Defaults();

    static constexpr float kMinSensitivity = 0.5f;
    static constexpr float kMaxSensitivity = 2.0f;
};

/// Scale of the riding buttons at a size step: small, medium (as laid out) and large.
float ButtonScale(ButtonSize size);

/// Reads the control options from the preference store whenever asked, so a change on the controls panel
/// shows at once; a value out of its domain gets one log line naming `source` (until the value changes)
/// and its default.
class ControlOptionsReader {
public:
    explicit ControlOptionsReader(std::string source) : m_source(std::move(source)) {}
    const ControlOptions& Read(const engine::Preferences& prefs);
    /// Counts the times the options read differently from the time before, so that what is made from them
    /// (a legend's text) is made again only then.
    int changes() const { return m_changes; }

private:
    struct Raw {
        int leftHanded = 0;
        int buttonSize = 1;
        int tiltControl = 0;
        float tiltSensitivity = 1.0f;
        float tiltNeutral = 0.0f;
        bool hasBindings = false;
        std::string bindings;
        bool operator==(const Raw&) const = default;
    };
    void Validate(const Raw& raw);

    std::string m_source;
    bool m_read = false;
    // The store and its revision last read: the same again needs no reading.
    const engine::Preferences* m_readFrom = nullptr;
    std::uint64_t m_readAt = 0;
    int m_changes = 0;
    Raw m_raw;
    ControlOptions m_options;
};

}
