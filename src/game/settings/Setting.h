#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The music and sound switches of the settings panel. The stored keys "Music" and "Sound" are the truth;
/// the class-wide flags mirror them for the toggles, and the off marks over the buttons show what is off.
class Setting : public engine::Component {
public:
    /// The music choice as last read or set. Class-wide.
    static inline bool isMusic = true;
    /// The sound-effects choice as last read or set. Class-wide.
    static inline bool isSoundEffect = true;
    /// Seconds of scaled time from start until the choices are applied.
    static constexpr float kMusicDelay = 0.2f;

    /// Shown while music is off.
    engine::Ref<engine::GameObject> MusicImg;
    /// Shown while sound effects are off.
    engine::Ref<engine::GameObject> SoundImg;

    static void Describe(engine::TypeBuilder<Setting>& type);

    void MusicControll();
    void SoundEffectControll();
    /// Applies the two stored choices to the active objects of the loaded scenes, by muting only.
    void MusicCheck();

protected:
    void Start() override;

private:
    engine::Routine DelayMusic();
};

}
