/*
 * Keeps the music and sound switches of a settings menu in step with the stored preferences. Start
 * loads both flags, and each control method flips its flag, updates the mark, stores the choice
 * and has the audio settings applied again.
 */
#include "game/settings/Setting.h"

#include "game/run/AudioPreferences.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

// The marks show the off state: callers pass the negated flag, and an unset mark is skipped.
void ShowMark(const engine::Ref<engine::GameObject>& mark, bool shown) {
    if (mark) {
        mark->SetActive(shown);
    }
}

}

void Setting::Describe(engine::TypeBuilder<Setting>& type) {
    type.Field("MusicImg", &Setting::MusicImg)
        .Field("SoundImg", &Setting::SoundImg)
        .Method("MusicControll", &Setting::MusicControll)
        .Method("SoundEffectControll", &Setting::SoundEffectControll)
        .Method("MusicCheck", &Setting::MusicCheck);
}

void Setting::Start() {
    const engine::Preferences& prefs = engine().preferences();
    // With nothing stored, music counts as on.
    isMusic = prefs.GetInt(prefs::kMusic, 1) == 1;
    ShowMark(MusicImg, !isMusic);
    isSoundEffect = prefs.GetInt(prefs::kSound, 1) == 1;
    ShowMark(SoundImg, !isSoundEffect);
    StartCoroutine(DelayMusic());
}

engine::Routine Setting::DelayMusic() {
    co_await engine::WaitForSeconds(kMusicDelay);
    MusicCheck();
}

void Setting::MusicControll() {
    isMusic = !isMusic;
    ShowMark(MusicImg, !isMusic);
    // Stored before MusicCheck, which passes on only the engine and not the new flag.
    engine().preferences().SetInt(prefs::kMusic, isMusic ? 1 : 0);
    MusicCheck();
}

void Setting::SoundEffectControll() {
    isSoundEffect = !isSoundEffect;
    ShowMark(SoundImg, !isSoundEffect);
    engine().preferences().SetInt(prefs::kSound, isSoundEffect ? 1 : 0);
    MusicCheck();
}

void Setting::MusicCheck() {
    ApplyAudioPreferences(engine());
}

}
