/*
 * Plays a real video through VideoDecoder and compares times, counts and pixels with what the file
 * is known to hold. After Open, the caller passes a time to FrameAt, which fills the image and
 * raises its version only when another frame is due, and asks Finished whether to stop. Further
 * tests cover jumps, damaged input and the moment FFmpeg is loaded.
 */
#include "engine/video/VideoDecoder.h"

#include "TempDir.h"
#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

using engine::Image;
using engine::LogCapture;
using engine::LogLevel;
using engine::VideoDecoder;

// The expected values in these tests (1280 by 720, 3.5 seconds, 30 frames a second, 105 frames,
// the colours) describe this very file; another video here means new numbers.
std::filesystem::path Intro() {
    return testing_support::AssetsDir() / "video/intro.mp4";
}

struct Rgb {
    int r, g, b;
};

// Rows follow each other from the top with four bytes to a pixel; the alpha byte is left out. The
// coordinates must lie inside the image, since nothing checks them.
Rgb Pixel(const Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

TEST(VideoDecoderTest, TheIntroHasItsSizeLengthAndRate) {
    VideoDecoder video;
    ASSERT_TRUE(video.Open(Intro()));
    EXPECT_EQ(video.width(), 1280);
    EXPECT_EQ(video.height(), 720);
    EXPECT_NEAR(video.duration(), 3.5, 0.01);
    EXPECT_NEAR(video.frameRate(), 30.0, 1e-6);
}

TEST(VideoDecoderTest, FramesComeInOrderAtTheirTimesAndTheEndIsFound) {
    VideoDecoder video;
    ASSERT_TRUE(video.Open(Intro()));
    Image image;
    std::vector<double> shown;
    // Asked at 60 frames a second, a 30 frames a second video changes every other time.
    for (int i = 0; i <= 3.6 * 60; ++i) {
        const double t = i / 60.0;
        const std::uint32_t before = image.version;
        if (video.FrameAt(t, image)) {
            EXPECT_EQ(image.version, before + 1);
            shown.push_back(video.frameTime());
            // A frame is never shown before its time; the small slack absorbs rounding in the
            // timestamps.
            EXPECT_LE(video.frameTime(), t + 1e-6);
        }
        // The last frame starts at 104 / 30, about 3.467, and stays up for its full thirtieth of a
        // second, so the end comes at 3.5 and not when that frame appears.
        EXPECT_EQ(video.Finished(t), t >= 3.5 - 1e-9) << "at " << t;
    }
    ASSERT_EQ(shown.size(), 105u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i], i / 30.0, 1e-3) << "frame " << i;
    }
    // Playing forwards decodes each frame once, even though every one is asked for twice.
    EXPECT_EQ(video.decodedFrames(), 105);
    EXPECT_NEAR(video.endTime(), 3.5, 1e-3);
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.rgba.size(), 1280u * 720u * 4u);
}

TEST(VideoDecoderTest, PixelsAreRgbaTopRowFirst) {
    VideoDecoder video;
    ASSERT_TRUE(video.Open(Intro()));
    Image image;
    // The video fades in from black.
    video.FrameAt(0.0, image);
    const Rgb first = Pixel(image, 640, 360);
    EXPECT_LT(first.r + first.g + first.b, 40);
    // At 1.2 s: deep blue at the top left, orange at the bottom right, the white title across the middle.
    video.FrameAt(1.2, image);
    const Rgb topLeft = Pixel(image, 20, 20);
    const Rgb bottomRight = Pixel(image, 1260, 700);
    EXPECT_GT(topLeft.b, topLeft.r + 40);
    EXPECT_GT(bottomRight.r, bottomRight.b + 80);
    int white = 0;
    for (int x = 0; x < image.width; ++x) {
        const Rgb p = Pixel(image, x, 330);
        white += p.r > 230 && p.g > 230 && p.b > 230;
    }
    EXPECT_GT(white, 100);
    // Starting at 3 and stepping by whole pixels stays on alpha bytes. Every 997th pixel is
    // sampled, which spreads the checks over the columns.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4 * 997) {
        ASSERT_EQ(image.rgba[i], 255);
    }
}

TEST(VideoDecoderTest, JumpingAheadSkipsFramesAndGoingBackRewinds) {
    VideoDecoder video;
    ASSERT_TRUE(video.Open(Intro()));
    Image image;
    ASSERT_TRUE(video.FrameAt(2.0, image));
    EXPECT_NEAR(video.frameTime(), 2.0, 1e-3);
    // One conversion for the frame shown; the ones passed over are decoded only.
    EXPECT_EQ(image.version, 1u);
    // The frame at 2.0 seconds has index 60, so 61 frames must be decoded to reach it; the decoder
    // may have read further.
    EXPECT_GE(video.decodedFrames(), 61);
    // The same time again changes nothing.
    EXPECT_FALSE(video.FrameAt(2.01, image));
    // An earlier time needs no call to Rewind first: the decoder goes back by itself.
    ASSERT_TRUE(video.FrameAt(0.5, image));
    EXPECT_NEAR(video.frameTime(), 0.5, 1e-3);
    EXPECT_FALSE(video.Finished(0.5));
    video.Rewind();
    ASSERT_TRUE(video.FrameAt(0.0, image));
    EXPECT_NEAR(video.frameTime(), 0.0, 1e-6);
}

TEST(VideoDecoderTest, MissingOrDamagedFilesAreReportedAndSafe) {
    testing_support::TempDir dir;
    std::string whole;
    {
        std::ifstream in(Intro(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 10000u);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // decoder opens it.
    std::ofstream(dir.path() / "noise.mp4", std::ios::binary) << std::string(5000, '\x5a');
    std::ofstream(dir.path() / "empty.mp4", std::ios::binary);
    // The index is at the front, so the opening survives; half the frames are gone.
    std::ofstream(dir.path() / "half.mp4", std::ios::binary) << whole.substr(0, whole.size() / 2);
    // Bytes of the frames overwritten in the middle.
    std::string scribbled = whole;
    for (std::size_t i = scribbled.size() / 3; i < scribbled.size() / 3 + 4000; ++i) {
        scribbled[i] = static_cast<char>(i * 7);
    }
    std::ofstream(dir.path() / "scribbled.mp4", std::ios::binary) << scribbled;

    for (const char* name : {"missing.mp4", "noise.mp4", "empty.mp4"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        VideoDecoder video;
        EXPECT_FALSE(video.Open(dir.path() / name, name));
        EXPECT_TRUE(log.Contains(std::string("video '") + name + "'", LogLevel::Warning));
        Image image;
        EXPECT_FALSE(video.FrameAt(1.0, image));
        // A video that failed to open counts as finished from the start, so a loop waiting for its
        // end does not hang.
        EXPECT_TRUE(video.Finished(0.0));
        EXPECT_EQ(image.version, 0u);
    }
    for (const char* name : {"half.mp4", "scribbled.mp4"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        VideoDecoder video;
        ASSERT_TRUE(video.Open(dir.path() / name, name));
        Image image;
        double t = 0.0;
        // The limit of ten seconds keeps the test from running forever should the end never be
        // found; the check after the loop tells the two exits apart.
        while (!video.Finished(t) && t < 10.0) {
            video.FrameAt(t, image);
            t += 1.0 / 30.0;
        }
        EXPECT_TRUE(video.Finished(t));
        EXPECT_LE(video.decodedFrames(), 105);
        // Opening succeeded, so this warning comes from the decoding and is the only sign that
        // frames are missing or broken.
        EXPECT_TRUE(log.Contains(std::string("video '") + name + "'", LogLevel::Warning));
    }
}

/// Whether a library whose file name starts so is mapped into this process.
bool Loaded(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // Each line of the map ends in a file's path. The slash ties the match to the start of the
        // file name, and a version number after it does not matter.
        if (line.find("/" + library) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each test runs in a process of its own, so nothing opened a video before this one.
TEST(VideoDecoderTest, FfmpegIsLoadedWithTheFirstVideoOpenedNotAtStart) {
    { VideoDecoder unused; }
    // Constructing and destroying a decoder must not load the libraries; only Open may.
    EXPECT_FALSE(Loaded("libavcodec.so"));
    EXPECT_FALSE(Loaded("libavformat.so"));
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(Intro()));
    EXPECT_TRUE(Loaded("libavcodec.so"));
    Image image;
    EXPECT_TRUE(decoder.FrameAt(0.0, image));
    EXPECT_GT(image.width, 0);
}

} // namespace
