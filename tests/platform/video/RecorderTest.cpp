#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "VideoTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"

namespace {

using namespace videotest;

using RecorderTest = VideoTest;

struct SizeCase {
    int width, height, expectWidth, expectHeight;
};

class RecorderSizeTest : public RecorderTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RecorderSizeTest, CameraAndToneMakeAPlayableH264AacFileWithTheIndexFirst) {
    const SizeCase c = GetParam();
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
    cameraInput->Dispose();
    audioInput.Dispose();
    Finish(*recorder);

    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(created);
    EXPECT_EQ(std::filesystem::path(*created), dataDir / "out.mp4");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.mp4"}) << "no temporary file is left";
    const Probe p = ProbeFile(*created);
    EXPECT_EQ(p.video, AV_CODEC_ID_H264);
    EXPECT_EQ(p.audio, AV_CODEC_ID_AAC);
    EXPECT_EQ(p.width, c.expectWidth);
    EXPECT_EQ(p.height, c.expectHeight);
    EXPECT_NEAR(p.fps, 30.0, 0.01);
    EXPECT_NEAR(p.duration, 2.0, 2.0 / 30);
    EXPECT_EQ(p.sampleRate, audio::AudioSettings::outputSampleRate());
    EXPECT_EQ(p.channels, int(audio::AudioSettings::speakerMode()));
    EXPECT_TRUE(IndexFirst(*created));

    // The picture is the camera's colour and the sound is the tone, all the way through.
    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(*created, error, 48000, 1)) << error;
    int pictures = 0;
    double energy = 0;
    size_t samples = 0;
    for (VideoDecoder::Item item; (item = decoder.Next()) != VideoDecoder::Item::End;) {
        ASSERT_NE(item, VideoDecoder::Item::Error) << decoder.error();
        if (item == VideoDecoder::Item::Picture) {
            ++pictures;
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

// Bytes of a file's video stream.
int64_t VideoBytes(const std::filesystem::path& file) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(fmt, nullptr);
    const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int64_t bytes = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(fmt, packet) >= 0) {
        if (packet->stream_index == video)
            bytes += packet->size;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&fmt);
    return bytes;
}

TEST_F(RecorderTest, APictureFullOfDetailIsHeldUnderTheCap) {
    // Four seconds of 320 x 240 noise that changes every frame (more detail than any comic has), under a cap of
    // 400 kb/s with a buffer of the same size.
    constexpr int kW = 320, kH = 240, kFrames = 120, kCap = 400000;
    RecorderSettings s = Settings(kW, kH);
    s.channels = 0;
    s.maxVideoBitRate = s.videoBufferBits = kCap;
    auto recorder = MP4Recorder::Start(s, [&](const std::string& p) { created = p; });
    std::vector<uint32_t> picture(size_t(kW) * kH);
    uint32_t seed = 1;
    for (int f = 0; f < kFrames; ++f) {
        for (uint32_t& px : picture) {
            seed = seed * 1664525u + 1013904223u;
            px = 0xff000000u | (seed >> 8);
        }
        recorder->CommitFrame(picture.data(), kW, kH, kW * 4, f / 30.0);
    }
    Finish(*recorder);
    ASSERT_TRUE(created);
    const int64_t bytes = VideoBytes(*created);
    ASSERT_GT(bytes, 0);
    // Never more than the cap allows: its rate for the length, and the buffer.
    EXPECT_LE(bytes * 8, int64_t(kCap) * kFrames / 30 + kCap);
}

TEST_F(RecorderTest, ADiskErrorFailsTheRecordingAndLeavesNoFile) {
    // The file-size limit makes every write past 64 KiB fail, as a full disk would.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);

    auto recorder = MP4Recorder::Start(
        Settings(640, 480), [&](const std::string& p) { created = p; }, [&](const std::string& why) { failed = why; });
    // Noise does not compress, so the limit is reached within a few frames.
    std::vector<uint32_t> noise(640 * 480);
    uint32_t seed = 1;
    bool accepted = true;
    for (int f = 0; f < 120 && accepted; ++f) {
        for (auto& px : noise)
            px = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
        accepted = recorder->CommitFrame(noise.data(), 640, 480, 640 * 4, f / 30.0);
    }
    Finish(*recorder);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(created);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->empty());
    EXPECT_EQ(recorder->state(), MP4Recorder::State::Failed);
    EXPECT_FALSE(recorder->CommitFrame(noise.data(), 640, 480, 640 * 4, 5.0));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{}) << "the partial file is removed";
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
    recorder.reset();
    Frame();
    EXPECT_FALSE(created);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

// Names planted where a recording might write (the ".part" name earlier versions used, the temporary folder's
// names) never lead the video elsewhere: what they point at stays as it was, or is never made.
TEST_F(RecorderTest, PlantedLinksNeverReceiveTheVideo) {
    namespace fs = std::filesystem;
    const fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "kept.txt") << "a person's file";
    fs::create_symlink(outside / "kept.txt", dataDir / "out.mp4.part");
    RecordSolid(10);
    ASSERT_TRUE(created);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.mp4", "out.mp4.part"}));
    EXPECT_EQ(ProbeFile(dataDir / "out.mp4").video, AV_CODEC_ID_H264);
    EXPECT_EQ(*engine::Files::ReadText(outside / "kept.txt"), "a person's file");

    // A recording given no path: links to nowhere under every name the temporary folder might offer.
    const fs::path tmp = dataDir / "tmp";
    fs::create_directories(tmp);
    for (int n = 0; n < 200; ++n) {
        const std::string stem = "quillmoor-video-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".mp4";
        fs::create_symlink(outside / ("made-" + std::to_string(n)), tmp / stem);
        fs::create_symlink(outside / ("made-part-" + std::to_string(n)), tmp / (stem + ".part"));
    }
    const char* previousTmp = std::getenv("TMPDIR");
    const std::string keepTmp = previousTmp ? previousTmp : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    RecorderSettings s = Settings(64, 48);
    s.outputPath.clear();
    created.reset();
    auto recorder = MP4Recorder::Start(s, [&](const std::string& p) { created = p; });
    previousTmp ? ::setenv("TMPDIR", keepTmp.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(fs::path(recorder->path()).parent_path(), tmp);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(recorder->path()))) << "the name is claimed at once";
    std::vector<uint32_t> picture(64 * 48, 0xff00ff00u);
    for (int f = 0; f < 10; ++f)
        recorder->CommitFrame(picture.data(), 64, 48, 64 * 4, f / 30.0);
    Finish(*recorder);
    ASSERT_TRUE(created);
    EXPECT_EQ(ProbeFile(*created).video, AV_CODEC_ID_H264);
    std::vector<std::string> outsideNames;
    for (const auto& e : fs::directory_iterator(outside))
        outsideNames.push_back(e.path().filename().string());
    EXPECT_EQ(outsideNames, std::vector<std::string>{"kept.txt"});
    fs::remove_all(outside);
}

// A recording given no path claims its name in the temporary folder; a failed one leaves nothing there.
TEST_F(RecorderTest, AFailedRecordingWithoutAPathLeavesNothingInTheTemporaryFolder) {
    RecorderSettings s = Settings(64, 48);
    s.outputPath.clear();
    auto recorder = MP4Recorder::Start(
        s, [&](const std::string& p) { created = p; }, [&](const std::string& why) { failed = why; });
    const std::filesystem::path claimed = recorder->path();
    engine::Debug::Capture log;
    Finish(*recorder);  // not one picture: the recording fails
    EXPECT_FALSE(created);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no picture was recorded"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(claimed)));
    for (const auto& e : std::filesystem::directory_iterator(claimed.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(claimed.filename().string()), std::string::npos) << e.path();
}

// The recorder pump runs on the main thread every frame: while a recording finishes it looks and moves on, it
// never waits for the encoder.
TEST_F(RecorderTest, PollingAFinishingRecordingNeverWaits) {
    auto recorder = MP4Recorder::Start(Settings(640, 480), [&](const std::string& p) { created = p; });
    std::vector<uint32_t> noise(640 * 480);
    uint32_t seed = 7;
    for (int f = 0; f < 30; ++f) {
        for (auto& px : noise)
            px = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
        recorder->CommitFrame(noise.data(), 640, 480, 640 * 4, f / 30.0);
    }
    recorder->Dispose();
    std::vector<double> polls;
    while (recorder->state() == MP4Recorder::State::Finishing && polls.size() < 10000000) {
        const auto start = std::chrono::steady_clock::now();
        MP4Recorder::PollAll();
        polls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ASSERT_GE(polls.size(), 3u) << "the recording finished before it could be polled";
    std::nth_element(polls.begin(), polls.begin() + long(polls.size() / 2), polls.end());
    EXPECT_LT(polls[polls.size() / 2], 0.5) << "median milliseconds per poll over " << polls.size() << " polls";
    EXPECT_TRUE(created);
}

// The headless app runs frames faster than real time; there one poll after the end brings the outcome.
TEST_F(RecorderTest, AHostThatRunsAheadGetsTheOutcomeInTheNextFrame) {
    MP4Recorder::SetWaitForFinishing(true);
    auto recorder = MP4Recorder::Start(Settings(160, 120), [&](const std::string& p) { created = p; });
    std::vector<uint32_t> picture(160 * 120, 0xff3060c0u);
    for (int f = 0; f < 30; ++f)
        recorder->CommitFrame(picture.data(), 160, 120, 160 * 4, f / 30.0);
    recorder->Dispose();
    Frame();
    MP4Recorder::SetWaitForFinishing(false);
    EXPECT_EQ(recorder->state(), MP4Recorder::State::Completed);
    EXPECT_TRUE(created);
}

}  // namespace
