/*
 * Turns real frame time into video time and keeps one shared image at the picture for that time.
 * Play opens the clip and puts its first picture in the image; Update then moves m_time on, asks
 * the decoder for the picture there and hands the image to the target. A clip that will not open
 * leaves by the same door as one that has ended: Play sets a flag, and the next Update raises
 * loopPointReached.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/ui/RawImage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

#include <algorithm>

namespace engine {

namespace {

/// Longest step of video time per frame, in seconds: a long frame (a scene load) does not skip the video
/// ahead.
constexpr double kMaxStep = 0.1;

} // namespace

VideoPlayer::VideoPlayer()
    : m_decoder(std::make_unique<VideoDecoder>()), m_frame(std::make_shared<Image>()) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& type) {
    type.Field("clip", &VideoPlayer::clip)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("loopPointReached", &VideoPlayer::loopPointReached)
        .Field("targetTexture", &VideoPlayer::targetTexture)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

std::string VideoPlayer::Where() const {
    return "VideoPlayer on '" + gameObject().Path() + "'";
}

double VideoPlayer::length() const {
    return m_decoder->isOpen() ? m_decoder->endTime() : 0.0;
}

int VideoPlayer::width() const {
    return m_decoder->width();
}

int VideoPlayer::height() const {
    return m_decoder->height();
}

bool VideoPlayer::Open() {
    if (m_decoder->isOpen() && m_openClip == clip) {
        return true;
    }
    // A clip found unplayable is not tried again, so it is reported once however often Play is asked.
    if (m_failedClip == clip) {
        return false;
    }
    m_decoder->Close();
    m_openClip.clear();
    // Marked as failed before the attempt, so both early returns below leave the mark standing and
    // success alone clears it. Giving `clip` another path makes the comparison above fail, which
    // allows a new try.
    m_failedClip = clip;
    if (clip.empty()) {
        Log::Warning(Where() + ": no clip is set; it counts as ended");
        return false;
    }
    if (!m_decoder->Open(engine().AssetPath(clip), clip)) {
        Log::Warning(Where() + ": clip '" + clip + "' cannot be played; it counts as ended");
        return false;
    }
    m_openClip = clip;
    m_failedClip.reset();
    return true;
}

void VideoPlayer::Play() {
    if (m_playing) {
        return;
    }
    if (!Open()) {
        m_paused = false;
        m_failurePending = true;
        return;
    }
    // After Pause, m_time and the decoder are left where they stand and Update carries on from
    // there.
    if (!m_paused) {
        m_time = 0.0;
        if (m_decoder->frameTime() > 0.0) {
            m_decoder->Rewind();
        }
        m_decoder->FrameAt(0.0, *m_frame);
    }
    m_paused = false;
    m_playing = true;
}

void VideoPlayer::Pause() {
    if (m_playing) {
        m_playing = false;
        m_paused = true;
    }
}

// Also drops an event still owed for an unplayable clip, so disabling the player before its next
// Update means no loopPointReached.
void VideoPlayer::Stop() {
    m_playing = false;
    m_paused = false;
    m_failurePending = false;
    m_time = 0.0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (m_failurePending) {
        // Cleared before the call, so a handler that calls Play on the same bad clip is owed a new
        // event at the next Update.
        m_failurePending = false;
        loopPointReached.Invoke();
        return;
    }
    if (!m_playing) {
        return;
    }
    m_time += std::min(static_cast<double>(engine().time().unscaledDeltaTime()), kMaxStep);
    m_decoder->FrameAt(m_time, *m_frame);
    if (targetTexture) {
        targetTexture->texture = m_frame;
    }
    if (!m_decoder->Finished(m_time)) {
        return;
    }
    if (isLooping) {
        const double end = m_decoder->endTime();
        // The overshoot carries into the next round: with an end of 10.0 s and m_time at 10.03,
        // the video goes on from about 0.03.
        m_time = end > 0.0 ? std::max(0.0, m_time - end) : 0.0;
        m_decoder->Rewind();
        m_decoder->FrameAt(m_time, *m_frame);
    } else {
        // Cleared ahead of the event, so a handler that calls Play starts the clip from the
        // beginning instead of returning early.
        m_playing = false;
    }
    // Last: a handler may deactivate or destroy this player.
    loopPointReached.Invoke();
}

void RegisterVideoComponents(ComponentRegistry& registry) {
    registry.Register<VideoPlayer>("VideoPlayer");
}

} // namespace engine
