#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/render/DrawList2D.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
namespace ui {
class RawImage;
}

class VideoDecoder;

/// Plays a video file into an image that the UI draws (full screen, for the intro). Time runs in real
/// seconds, one frame's worth per Update, so a headless run decodes the same frames at its fixed frame time.
class VideoPlayer : public Component {
public:
    /// Asset path of the video, e.g. "video/intro.mp4".
    std::string clip;
    /// Play as soon as the player is enabled.
    bool playOnAwake = true;
    bool isLooping = false;
    /// Raised when the video reaches its end, each time round when looping. A clip that cannot be played
    /// raises it once instead (at the next Update), so a scene that waits for the end goes on.
    Event loopPointReached;
    /// Where the frames are shown, a picture element of the interface; none is fine.
    Ref<ui::RawImage> targetTexture;

    VideoPlayer();
    ~VideoPlayer() override;

    static void Describe(TypeBuilder<VideoPlayer>& type);

    /// From the start, or on from where Pause left it.
    void Play();
    void Pause();
    /// Back to the start; the last frame stays in the image.
    void Stop();
    bool isPlaying() const { return m_playing; }
    /// Seconds into the video.
    double time() const { return m_time; }
    /// Seconds; 0 until the clip has been opened.
    double length() const;
    /// Pixels of the video; 0 until opened.
    int width() const;
    int height() const;
    /// The frame on screen, RGBA; its version changes with every new frame. Empty (0 x 0) before the first.
    ImageRef frame() const { return m_frame; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Opens `clip` when it is not open yet; false (logged once per clip) when it cannot be.
    bool Open();
    std::string Where() const;

    std::unique_ptr<VideoDecoder> m_decoder;
    std::shared_ptr<Image> m_frame;
    std::string m_openClip;
    /// The clip last found unplayable, so that it is reported once.
    std::optional<std::string> m_failedClip;
    double m_time = 0.0;
    bool m_playing = false;
    bool m_paused = false;
    /// loopPointReached is owed for a clip that could not be played.
    bool m_failurePending = false;
};

/// Registers "VideoPlayer" for scene files.
void RegisterVideoComponents(ComponentRegistry& registry);

} // namespace engine
