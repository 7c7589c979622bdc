/*
 * Steps a real engine frame by frame and checks what audio sources and listeners ask of the
 * device, reading the answer back from a null device, so no sound is needed. Each test gets a
 * fresh engine, sets public fields or loads scene data, then runs frames. Play, stop and
 * activation show at once, while field changes such as volume or position are read after a frame
 * has carried them to the voice. Timings follow from frames of 1/60 s, so they are counted in
 * frames and not measured by a clock. Warnings are checked through a log capture that must exist
 * before the step that logs.
 */
#include "engine/audio/AudioSource.h"

#include "TempDir.h"
#include "WavFile.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::NullAudioDevice;
using engine::Vector3;

/// A headless engine (frames of 1/60 s) with the audio types registered and an AudioSystem.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Make(true, {}); }

    // Replaces the engine, so a test can call it again for a different setup. The old engine goes
    // first, and the two pointers into it are cleared, since they would dangle; with `withAudio`
    // false they stay null and `Heard` cannot be used.
    void Make(bool headless, const engine::AudioDeviceSettings& settings, bool withAudio = true) {
        engine.reset();
        engine::EngineConfig config;
        config.dataDir = m_dir.path() / "data";
        config.assetsDir = testing_support::AssetsDir();
        config.headless = headless;
        engine = std::make_unique<engine::Engine>(config);
        engine::RegisterAudioComponents(engine->registry());
        audio = nullptr;
        device = nullptr;
        if (withAudio) {
            // The headless form takes no device settings, so `settings` matters only when
            // `headless` is false.
            audio = headless ? &engine->AddSubsystem<AudioSystem>(*engine)
                             : &engine->AddSubsystem<AudioSystem>(*engine, settings);
            // Gives null if the system opened some other kind of device, which is why a test that
            // asks for a windowed engine asserts `device` before using it.
            device = dynamic_cast<NullAudioDevice*>(&audio->device());
        }
    }

    // Turns playOnAwake off so that a sound starts only when the test says so; a test about
    // playing on awake sets it itself.
    AudioSource& Speaker(const std::string& name = "Speaker") {
        auto* source = engine->CreateGameObject(name).AddComponent<AudioSource>();
        source->playOnAwake = false;
        return *source;
    }

    /// The settings the device was given for a source in the frame just run.
    const engine::VoiceSettings& Heard(const AudioSource& source) {
        // The frame is what carries changed fields to the voice. Each call also moves playback on
        // by 1/60 s, so sources examined this way need a long or looping clip.
        engine->RunFrames(1);
        const auto* settings = device->SettingsOf(source.voice());
        EXPECT_NE(settings, nullptr);
        // Static because a reference to it is returned; a source without a voice then fails the
        // expectation above instead of dereferencing null.
        static const engine::VoiceSettings none;
        return settings ? *settings : none;
    }

    // Declared before the engine so that it is destroyed after it: the data directory outlives the
    // engine using it.
    testing_support::TempDir m_dir;
    std::unique_ptr<engine::Engine> engine;
    // Both are borrowed from the engine and valid only as long as it lives.
    AudioSystem* audio = nullptr;
    NullAudioDevice* device = nullptr;
};

TEST_F(AudioSourceTest, WithoutASoundCardPlayingLastsTheClipLengthOverThePitch) {
    struct Case {
        float pitch;
        int frames;
    };
    // A 0.5 s clip at 60 frames a second: ceil(30 / pitch) frames.
    const Case cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}, {1.8f, 17}};
    // Headless, and a windowed engine whose sound card does not exist: the same null device.
    for (bool headless : {true, false}) {
        Make(headless, {false, "no such sound card"});
        ASSERT_NE(device, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (headless ? "headless" : "no card") << ", pitch " << c.pitch);
            AudioSource& source = Speaker();
            source.SetClip(audio_test::Tone(0.5f));
            source.pitch = c.pitch;
            source.Play();
            // One frame short of the end it must still play: at pitch 1.8, 16 frames cover 28.8 of
            // the clip's 30. Two more make 18 frames, or 32.4, which leaves a frame of slack for
            // rounding.
            engine->RunFrames(c.frames - 1);
            EXPECT_TRUE(source.isPlaying());
            engine->RunFrames(2);
            EXPECT_FALSE(source.isPlaying());
        }
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    AudioSource& source = Speaker();
    source.SetClip(audio_test::Tone(0.1f));
    source.loop = true;
    source.Play();
    // 120 frames are 2 s, or 20 laps of the clip; a time below 0.1 s then shows that the position
    // wraps instead of growing.
    engine->RunFrames(120);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_LT(source.time(), 0.1f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // A frame after the stop must not start the looping source again.
    engine->RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumeMutePitchAndGlobalVolumeReachTheDevice) {
    AudioSource& source = Speaker();
    source.SetClip(audio_test::Tone(5.0f));
    source.loop = true;
    source.Play();

    source.volume = 0.3f;
    source.pitch = 1.7f;
    EXPECT_FLOAT_EQ(Heard(source).gain, 0.3f);
    EXPECT_FLOAT_EQ(Heard(source).pitch, 1.7f);
    EXPECT_TRUE(Heard(source).loop);

    // Muted: silent but still playing, as game logic expects.
    source.mute = true;
    EXPECT_FLOAT_EQ(Heard(source).gain, 0.0f);
    EXPECT_TRUE(source.isPlaying());
    source.mute = false;

    // Odd values are clamped, not passed on.
    source.volume = 4.0f;
    source.pitch = -1.0f;
    EXPECT_FLOAT_EQ(Heard(source).gain, 1.0f);
    EXPECT_FLOAT_EQ(Heard(source).pitch, engine::AudioDevice::kMinPitch);

    // The global volume is the device's master gain, separate from each voice's gain, and it
    // arrives without a frame being run.
    audio->SetVolume(0.0f);
    EXPECT_FLOAT_EQ(device->masterGain(), 0.0f);
    audio->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(audio->volume(), 1.0f);
    EXPECT_FLOAT_EQ(device->masterGain(), 1.0f);
}

TEST_F(AudioSourceTest, ThreeDSourcesRollOffWithTheListenersDistance) {
    GameObject& ears = engine->CreateGameObject("Camera");
    ears.AddComponent<AudioListener>();
    AudioSource& source = Speaker();
    source.SetClip(audio_test::Tone(5.0f));
    source.spatialBlend = 1.0f;
    source.minDistance = 2.0f;
    source.maxDistance = 10.0f;
    source.transform().SetPosition(Vector3(6.0f, 0.0f, 0.0f));
    source.Play();
    EXPECT_EQ(audio->listener(), ears.GetComponent<AudioListener>());
    // The roll-off is linear between the two distances: at 6, (10 - 6) / (10 - 2) = 0.5. The
    // direction points from the listener to the source.
    EXPECT_FLOAT_EQ(Heard(source).gain, 0.5f);
    EXPECT_NEAR(Heard(source).direction.x, 1.0f, 1e-5f);

    // Now 14 away, past maxDistance, so silent; the source lies on the listener's other side, so
    // the direction flips even though nothing is heard.
    ears.transform().SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Heard(source).gain, 0.0f);
    EXPECT_NEAR(Heard(source).direction.x, -1.0f, 1e-5f);

    // Without a listener, sources are heard from the origin.
    ears.SetActive(false);
    EXPECT_EQ(audio->listener(), nullptr);
    EXPECT_FLOAT_EQ(Heard(source).gain, 0.5f);

    // A 2D source ignores all of it.
    source.spatialBlend = 0.0f;
    EXPECT_FLOAT_EQ(Heard(source).gain, 1.0f);
    EXPECT_EQ(Heard(source).direction, Vector3(0.0f));
}

TEST_F(AudioSourceTest, TheListenerEnabledLastHearsAndASecondIsReported) {
    GameObject& first = engine->CreateGameObject("First");
    first.AddComponent<AudioListener>();
    LogCapture log;
    GameObject& second = engine->CreateGameObject("Second");
    second.AddComponent<AudioListener>();
    EXPECT_EQ(audio->listener(), second.GetComponent<AudioListener>());
    EXPECT_TRUE(log.Contains("2 audio listeners are enabled; the one on 'Second' hears", LogLevel::Warning));
    engine->Destroy(second);
    // The frame lets the destruction go through, after which the listener enabled earlier hears
    // again.
    engine->RunFrames(1);
    EXPECT_EQ(audio->listener(), first.GetComponent<AudioListener>());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheObjectBecomesActive) {
    GameObject& object = engine->CreateGameObject("Jingle");
    // Inactive before the source is added, so the clip can be set before the first activation
    // plays it.
    object.SetActive(false);
    auto* source = object.AddComponent<AudioSource>();
    source->SetClip(audio_test::Tone(1.0f));
    EXPECT_FALSE(source->isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Half of the 1 s clip, so a time of 0 after reactivation proves a restart and not a resume.
    engine->RunFrames(30);
    // Deactivating stops it; activating again starts from the beginning.
    object.SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // A disabled source cannot be played, and says so once.
    LogCapture log;
    source->SetEnabled(false);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("AudioSource on 'Jingle': cannot play while disabled", LogLevel::Warning));
}

TEST_F(AudioSourceTest, ANewClipStopsTheSourceAndClipsAreDecodedOncePerPath) {
    AudioSource& a = Speaker("A");
    AudioSource& b = Speaker("B");
    a.SetClip("sounds/engine_loop.ogg");
    b.SetClip("sounds/engine_loop.ogg");
    ASSERT_NE(a.loadedClip(), nullptr);
    // The same pointer, not just equal samples: both sources share one decoded clip.
    EXPECT_EQ(a.loadedClip(), b.loadedClip());
    EXPECT_EQ(a.loadedClip()->name(), "sounds/engine_loop.ogg");
    a.Play();
    EXPECT_TRUE(a.isPlaying());
    a.SetClip("sounds/tyre_wood.ogg");
    EXPECT_FALSE(a.isPlaying());
    a.Play();
    // tyre_wood lasts 0.35 s: 21 frames.
    engine->RunFrames(20);
    EXPECT_TRUE(a.isPlaying());
    // 22 frames in all, one past the 21 the clip lasts.
    engine->RunFrames(2);
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AudioSourceTest, MissingClipsAreReportedOnceAndPlayNothing) {
    AudioSource& a = Speaker("A");
    AudioSource& b = Speaker("B");
    LogCapture log;
    a.SetClip("sounds/no_such_sound.ogg");
    b.SetClip("sounds/no_such_sound.ogg");
    a.Play();
    a.Play();
    EXPECT_FALSE(a.isPlaying());
    int cannotRead = 0;
    int nothingToPlay = 0;
    // Counted line by line, because `Contains` would not show a repeat: the unreadable path is
    // reported once for both sources, the failed play once for A's two calls.
    for (const auto& line : log.Lines()) {
        cannotRead +=
            line.text.find("audio clip 'sounds/no_such_sound.ogg': cannot be read") != std::string::npos;
        nothingToPlay += line.text.find("AudioSource on 'A': nothing to play") != std::string::npos;
    }
    EXPECT_EQ(cannotRead, 1);
    EXPECT_EQ(nothingToPlay, 1);
    // Playing without any clip is no more than a warning either.
    Speaker("C").Play();
    EXPECT_TRUE(log.Contains("AudioSource on 'C': nothing to play, no clip is set", LogLevel::Warning));
}

TEST_F(AudioSourceTest, SceneDataBuildsSourcesByTheirFieldNames) {
    const auto file = m_dir.path() / "speakers.json";
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before the scene loads.
    std::ofstream(file) << R"({"format": 1, "name": "Speakers", "objects": [
        {"name": "MUSIC", "components": [{"type": "AudioSource", "fields": {
            "clip": "music/menu_loop.ogg", "loop": true, "volume": 0.6, "pitch": 1.25, "mute": true}}]},
        {"name": "Crash", "position": [0, 0, 30], "components": [{"type": "AudioSource", "fields": {
            "clip": "sounds/bike_crash.ogg", "playOnAwake": false, "spatialBlend": 1,
            "minDistance": 5, "maxDistance": 55}}]},
        {"name": "Odd", "components": [{"type": "AudioSource", "fields": {"clip": null, "volume": 2}}]},
        {"name": "Camera", "components": [{"type": "AudioListener"}]}
    ]})";
    LogCapture log;
    engine->scenes().LoadSceneFile(file);
    auto* music = engine->Find("MUSIC")->GetComponent<AudioSource>();
    auto* crash = engine->Find("Crash")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(crash, nullptr);
    // Playing straight after the load, with no frame run, and although it is muted.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->mute);
    EXPECT_FLOAT_EQ(music->pitch, 1.25f);
    EXPECT_EQ(music->clip().assetPath, "music/menu_loop.ogg");
    EXPECT_FALSE(crash->isPlaying());
    crash->Play();
    // Heard from the camera at the origin, 30 away: (55 - 30) / (55 - 5) = 0.5.
    EXPECT_FLOAT_EQ(Heard(*crash).gain, 0.5f);
    EXPECT_TRUE(log.Contains("AudioSource on 'Odd': volume 2.000000 is outside 0..1", LogLevel::Warning));
    EXPECT_NE(engine->Find("Camera")->GetComponent<AudioListener>(), nullptr);

    // Operations are bound by name, as buttons bind them.
    const auto* type = engine->registry().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    type->FindMethod("Stop")->invoke(*music, {});
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, ABadClipFieldIsALoaderError) {
    const auto file = m_dir.path() / "bad.json";
    std::ofstream(file) << R"({"format": 1, "name": "Bad", "objects": [
        {"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": 42}}]}]})";
    LogCapture log;
    engine->scenes().LoadSceneFile(file);
    EXPECT_TRUE(
        log.Contains("/objects/0/components/0/fields/clip: expected the asset path of an audio clip"));
    // The bad field costs only the clip: the object and its source are still built.
    auto* source = engine->Find("S")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, CopiesKeepTheirFieldsAndDestroyedSourcesFreeTheirVoice) {
    AudioSource& original = Speaker();
    original.SetClip("sounds/go_beep.ogg");
    original.pitch = 1.5f;
    // Set after the original was added, so it takes effect on the copy, which plays as soon as it
    // is instantiated.
    original.playOnAwake = true;
    // Taken once the original is set up, so the difference below is the copy's voice alone.
    const std::size_t before = device->voiceCount();
    GameObject& copy =
        engine->Instantiate(original.gameObject(), Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip().assetPath, "sounds/go_beep.ogg");
    EXPECT_FLOAT_EQ(copied->pitch, 1.5f);
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_EQ(device->voiceCount(), before + 1);
    engine->Destroy(copy);
    engine->RunFrames(1);
    EXPECT_EQ(device->voiceCount(), before);
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemSourcesStaySilentAndSaySo) {
    // Replaces the engine from `SetUp` with one that has no audio system; `audio` and `device` are
    // null from here on.
    Make(true, {}, false);
    LogCapture log;
    auto* source = engine->CreateGameObject("Lonely").AddComponent<AudioSource>();
    source->SetClip(audio_test::Tone(1.0f));
    source->Play();
    engine->RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'Lonely': the engine has no AudioSystem", LogLevel::Warning));
}

// Has no expectations of its own: it passes when shutdown and then destruction run through with a
// source playing and a listener enabled.
TEST_F(AudioSourceTest, ShuttingDownWithPlayingSourcesIsSafe) {
    AudioSource& source = Speaker();
    source.SetClip(audio_test::Tone(1.0f));
    source.Play();
    GameObject& ears = engine->CreateGameObject("Camera");
    ears.AddComponent<AudioListener>();
    // Objects go first, then the system; nothing may touch a device or source that is gone.
    engine->Shutdown();
    engine.reset();
}

} // namespace
