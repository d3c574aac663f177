/*
 * Records MP4 files and checks them by probing and decoding the result, or by looking at what a
 * failed recording leaves on disk. Frames and sound go in either through the camera and audio
 * inputs, which share a clock, or straight through CommitFrame and CommitSamples with explicit
 * times. Finish then completes the file, and the callbacks put the path in created or the reason
 * in failed. Output grows under a ".part" name, so the tests check that neither name remains after
 * a failure.
 */
#include <signal.h>
#include <sys/resource.h>

#include "VideoTest.h"

namespace {

using namespace videotest;

using RecorderTest = VideoTest;

struct SizeCase {
    int width, height, expectWidth, expectHeight;
};

class RecorderSizeTest : public RecorderTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RecorderSizeTest, CameraAndToneMakeAPlayableH264AacFileWithTheIndexFirst) {
    const SizeCase c = GetParam();
    // Both inputs take their times from this one clock, which keeps picture and sound on the same
    // time line.
    auto clock = std::make_shared<RecordingClock>();
    auto recorder = MP4Recorder::Start(
        Settings(c.width, c.height), [&](const std::string& p) { created = p; },
        [&](const std::string& why) { failed = why; });
    auto* camera = SolidCamera({0.9f, 0.1f, 0.1f, 1});
    CameraInput* cameraInput = CameraInput::Create(recorder, camera, clock);
    AudioInput audioInput(recorder, Tone(440), clock);
    // The inputs start between frames, so the first frame's picture also stands for 0 s; 59 more frames at the
    // fixed capture step make two seconds.
    Frame(59);
    // The inputs are disposed before Finish, so nothing is committed to a recording that is being
    // closed.
    cameraInput->Dispose();
    audioInput.Dispose();
    Finish(*recorder);

    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(created);
    EXPECT_EQ(std::filesystem::path(*created), dataDir / "out.mp4");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "out.mp4.part"));
    const Probe p = ProbeFile(*created);
    EXPECT_EQ(p.video, AV_CODEC_ID_H264);
    EXPECT_EQ(p.audio, AV_CODEC_ID_AAC);
    EXPECT_EQ(p.width, c.expectWidth);
    EXPECT_EQ(p.height, c.expectHeight);
    EXPECT_NEAR(p.fps, 30.0, 0.01);
    // Sixty pictures at 30 per second make 2 s, with two pictures of slack.
    EXPECT_NEAR(p.duration, 2.0, 2.0 / 30);
    EXPECT_EQ(p.sampleRate, audio::AudioSettings::outputSampleRate());
    EXPECT_EQ(p.channels, int(audio::AudioSettings::speakerMode()));
    EXPECT_TRUE(IndexFirst(*created));

    // The picture is the camera's colour and the sound is the tone, all the way through.
    VideoDecoder decoder;
    std::string error;
    // Decoding to 48000 Hz mono fixes the sample count expected below, whatever rate and channel
    // count the file was recorded with.
    ASSERT_TRUE(decoder.Open(*created, error, 48000, 1)) << error;
    int pictures = 0;
    double energy = 0;
    size_t samples = 0;
    for (VideoDecoder::Item item; (item = decoder.Next()) != VideoDecoder::Item::End;) {
        ASSERT_NE(item, VideoDecoder::Item::Error) << decoder.error();
        if (item == VideoDecoder::Item::Picture) {
            ++pictures;
            // The pixel at the centre, with red in bits 16 to 23 and green in bits 8 to 15. The
            // camera's 0.9 and 0.1 are about 230 and 26, so the limits of 200 and 60 leave room
            // for compression loss.
            const uint32_t px = decoder.picture().row(c.expectHeight / 2)[c.expectWidth / 2];
            EXPECT_GT((px >> 16) & 0xff, 200u);
            EXPECT_LT((px >> 8) & 0xff, 60u);
        } else {
            for (float v : decoder.samples())
                energy += double(v) * v;
            samples += decoder.samples().size();
        }
    }
    EXPECT_EQ(pictures, 60);
    // The slack of 48000 / 15 = 3200 samples is the length of two pictures.
    EXPECT_NEAR(samples, 2 * 48000, 48000 / 15);
    EXPECT_GT(std::sqrt(energy / double(samples)), 0.2);  // a 0.5 sine has an RMS of 0.35
}

// The second case has odd sides, which are cut to the even number below: 321 x 241 becomes 320 x
// 240.
INSTANTIATE_TEST_SUITE_P(Sizes, RecorderSizeTest,
                         ::testing::Values(SizeCase{640, 480, 640, 480}, SizeCase{321, 241, 320, 240}));

TEST_F(RecorderTest, SoundStaysInStepWithThePictureWhateverTheFrameTakes) {
    // Sound committed late or early on the clock lands at its time: gaps become silence, overlaps are cut.
    auto recorder = MP4Recorder::Start(Settings(64, 48), [&](const std::string& p) { created = p; });
    std::vector<uint32_t> picture(64 * 48, 0xff202020u);
    // One second of interleaved stereo at 48000 Hz, so the first 48000 values used below are half
    // a second. Committed at -0.25, they reach up to 0.25.
    std::vector<float> second(size_t(48000) * 2, 0.5f);
    // Ninety pictures cover 0 to 3 s, which is also where the second block of sound ends.
    for (int f = 0; f < 90; ++f)
        ASSERT_TRUE(recorder->CommitFrame(picture.data(), 64, 48, 64 * 4, f / 30.0));
    ASSERT_TRUE(recorder->CommitSamples(std::span<const float>(second).first(48000), -0.25));  // half before 0
    ASSERT_TRUE(recorder->CommitSamples(second, 2.0));                                         // a 1.5 s gap
    Finish(*recorder);
    ASSERT_TRUE(created);

    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(*created, error, 48000, 1)) << error;
    std::vector<float> mono;
    for (VideoDecoder::Item item; (item = decoder.Next()) != VideoDecoder::Item::End;) {
        ASSERT_NE(item, VideoDecoder::Item::Error);
        if (item == VideoDecoder::Item::Sound)
            mono.insert(mono.end(), decoder.samples().begin(), decoder.samples().end());
    }
    // RMS level between two times in seconds. The end is held to the decoded length and an empty
    // range gives 0, so missing sound fails the checks for loudness instead of reading past the
    // buffer. The ranges used keep at least 0.05 s away from the edges of the sound, where coding
    // blurs the step.
    auto level = [&](double from, double to) {
        double e = 0;
        size_t a = size_t(from * 48000), b = std::min(mono.size(), size_t(to * 48000));
        for (size_t i = a; i < b; ++i)
            e += double(mono[i]) * mono[i];
        return b > a ? std::sqrt(e / double(b - a)) : 0.0;
    };
    EXPECT_GT(level(0.05, 0.2), 0.3);                         // the half that falls after 0
    EXPECT_LT(level(0.35, 1.9), 0.02);                        // silence in the gap
    EXPECT_GT(level(2.05, 2.9), 0.3);                         // the second block at its time
    EXPECT_NEAR(double(mono.size()) / 48000, 3.0, 2.0 / 30);  // the sound ends with the pictures
}

TEST_F(RecorderTest, ADiskErrorFailsTheRecordingAndLeavesNoFile) {
    // The file-size limit makes every write past 64 KiB fail, as a full disk would.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error the recorder can report.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    // Starting from a copy keeps the hard limit, so the soft limit can be raised again afterwards.
    struct rlimit tight = old;
    tight.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);

    auto recorder = MP4Recorder::Start(
        Settings(640, 480), [&](const std::string& p) { created = p; }, [&](const std::string& why) { failed = why; });
    // Noise does not compress, so the limit is reached within a few frames.
    std::vector<uint32_t> noise(640 * 480);
    uint32_t seed = 1;
    // A refused frame ends the loop; 120 frames are the most it will try.
    bool accepted = true;
    for (int f = 0; f < 120 && accepted; ++f) {
        for (auto& px : noise)
            px = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
        accepted = recorder->CommitFrame(noise.data(), 640, 480, 640 * 4, f / 30.0);
    }
    // The limit stays in force until Finish returns, so writes made while closing the file meet it
    // too.
    Finish(*recorder);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(created);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->empty());
    EXPECT_EQ(recorder->state(), MP4Recorder::State::Failed);
    // A failed recording stays failed: it refuses frames even though the limit has been lifted.
    EXPECT_FALSE(recorder->CommitFrame(noise.data(), 640, 480, 640 * 4, 5.0));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "out.mp4"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "out.mp4.part"));
}

TEST_F(RecorderTest, AnUnwritableFolderFailsWithTheReason) {
    RecorderSettings s = Settings(64, 48);
    // The folder "missing" is not created, so the output file cannot be opened.
    s.outputPath = dataDir / "missing" / "out.mp4";
    auto recorder = MP4Recorder::Start(
        s, [&](const std::string& p) { created = p; }, [&](const std::string& why) { failed = why; });
    recorder->WaitForCompletion();
    Frame();
    EXPECT_FALSE(created);
    ASSERT_TRUE(failed);
    // The reason must contain the folder's name, so that it tells which path was at fault.
    EXPECT_NE(failed->find("missing"), std::string::npos) << *failed;
}

TEST_F(RecorderTest, AnAbandonedRecordingDeletesItsPartialFile) {
    auto recorder = MP4Recorder::Start(Settings(64, 48), [&](const std::string& p) { created = p; });
    std::vector<uint32_t> picture(64 * 48, 0xff00ff00u);
    for (int f = 0; f < 10; ++f)
        recorder->CommitFrame(picture.data(), 64, 48, 64 * 4, f / 30.0);
    // Drops the test's reference without calling Finish; the frame after it would deliver a late
    // callback if one had been queued.
    recorder.reset();
    Frame();
    EXPECT_FALSE(created);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "out.mp4"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "out.mp4.part"));
}

}  // namespace
