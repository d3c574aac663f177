/*
 * Feeds good and damaged sound files to the decoders and checks both the samples and the error
 * texts. The helper Wav builds a file byte by byte, so its header can carry any format, even an
 * invalid one; other inputs come from the encoder, short text files or an Ogg tone. A decoder
 * signals failure by its result and explains it in an error string, which the tests require to be
 * filled. Two loops with fixed seeds corrupt valid files at random.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/OggVorbisDecoder.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Files.h"

using audio::ClipDecoder;
using audio::SampleBuffer;
using audio::WavCodec;

namespace {

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> v;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            v.push_back(uint8_t(t[i]));
    };
    // Lowest byte first, as RIFF requires: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(uint8_t(x >> (8 * i)));
    };
    auto u16 = [&](uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
    };
    tag("RIFF");
    u32(36 + uint32_t(data.size()));
    tag("WAVE");
    tag("LIST");
    // Claims 3 bytes although 4 follow, because RIFF pads odd chunks to an even length without
    // counting the pad. A reader that skips just 3 would look for the next tag one byte early.
    u32(3);
    for (uint8_t c : {'a', 'b', 'c', '\0'})
        v.push_back(c);  // an odd-sized chunk before the format
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per sample frame: 24-bit mono at 8000 gives 24000 and 3.
    u32(rate * channels * bits / 8);
    u16(uint16_t(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(uint32_t(data.size()));
    for (uint8_t b : data)
        v.push_back(b);
    return v;
}

}  // namespace

TEST(WavCodec, RoundTripsSixteenBit) {
    SampleBuffer b(1000, 2, 44100);
    // Staying within 0.9 avoids clipping, so the tolerance below can be as tight as 1/32000,
    // slightly more than one 16-bit step of 1/32768.
    for (size_t i = 0; i < b.samples().size(); ++i)
        b.samples()[i] = std::sin(i * 0.01f) * 0.9f;
    SampleBuffer back;
    std::string error;
    ASSERT_TRUE(WavCodec::Decode(WavCodec::Encode(b), back, error)) << error;
    ASSERT_EQ(back.frames(), 1000u);
    EXPECT_EQ(back.channels(), 2);
    EXPECT_EQ(back.sampleRate(), 44100);
    for (size_t i = 0; i < b.samples().size(); ++i)
        ASSERT_NEAR(back.samples()[i], b.samples()[i], 1.0 / 32000);
}

TEST(WavCodec, ReadsOtherEncodings) {
    SampleBuffer out;
    std::string error;
    // 24-bit: -0.5 then +0.25.
    ASSERT_TRUE(WavCodec::Decode(Wav(1, 1, 8000, 24, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x20}), out, error)) << error;
    // The bytes 00 00 C0 form 0xC00000, which is -4194304 as a signed value; divided by 8388608
    // that is -0.5. The next three give 2097152 / 8388608 = 0.25.
    EXPECT_FLOAT_EQ(out.samples()[0], -0.5f);
    EXPECT_FLOAT_EQ(out.samples()[1], 0.25f);
    // 8-bit unsigned.
    ASSERT_TRUE(WavCodec::Decode(Wav(1, 1, 8000, 8, {128, 192}), out, error));
    // 128 is the zero level of unsigned samples, so 192 gives (192 - 128) / 128 = 0.5.
    EXPECT_FLOAT_EQ(out.samples()[1], 0.5f);
    // 32-bit float.
    float f = 0.75f;
    std::vector<uint8_t> fb(4);
    std::memcpy(fb.data(), &f, 4);
    ASSERT_TRUE(WavCodec::Decode(Wav(3, 1, 8000, 32, fb), out, error));
    EXPECT_FLOAT_EQ(out.samples()[0], 0.75f);
}

struct BadWav {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
};

TEST(WavCodec, RejectsDamagedFilesWithAReason) {
    std::vector<uint8_t> truncated = Wav(1, 1, 8000, 16, {1, 2, 3, 4});
    // The format chunk starts at byte 24, after 12 bytes of RIFF header and 12 of LIST, so the cut
    // leaves its tag and half of its size field.
    truncated.resize(30);  // inside the format chunk
    const std::vector<BadWav> cases{
        {"empty", {}, "not a RIFF WAVE"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE"},
        {"no data",
         [] {
             auto v = Wav(1, 1, 8000, 16, {});
             // Without samples the last 8 bytes are the data chunk's tag and size; removing them
             // leaves the format chunk complete.
             v.resize(v.size() - 8);
             return v;
         }(),
         "no data chunk"},
        {"truncated format", truncated, "no format chunk"},
        {"adpcm", Wav(2, 1, 8000, 4, {1, 2}), "unsupported encoding"},
        {"zero channels", Wav(1, 0, 8000, 16, {1, 2}), "channel count"},
        {"absurd rate", Wav(1, 1, 5, 16, {1, 2}), "sample rate"},
    };
    for (const auto& c : cases) {
        SampleBuffer out;
        std::string error;
        EXPECT_FALSE(WavCodec::Decode(c.bytes, out, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ClipDecoder, DecodesOggVorbis) {
    std::string error;
    auto b = ClipDecoder::DecodeFile(std::filesystem::path(QCM_TEST_DATA_DIR) / "audio/tone440.ogg", error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->sampleRate(), 22050);
    EXPECT_EQ(b->channels(), 1);
    EXPECT_NEAR(b->lengthSeconds(), 0.25, 0.01);
    EXPECT_NEAR(b->Peak(), 0.5, 0.05);
}

TEST(ClipDecoder, BadFilesReportTheFileAndNeverThrow) {
    const auto dir = std::filesystem::temp_directory_path() / ("qcm-audio-decoder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Writes the file while the table is being built and returns its path, so the bad files exist
    // before the loop starts. The path of missing.wav is listed without being written.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const std::vector<std::pair<std::filesystem::path, std::string>> cases{
        {dir / "missing.wav", "no such sound file"},
        {write("bad.ogg", "OggS but not really"), "not an Ogg Vorbis stream"},
        {write("bad.wav", "RIFF....WAVEjunk"), "no format chunk"},
        {write("bad.sfx", "sine freq=A4\nsine wave=nope\n"), "bad.sfx:2:"},
        {write("noise.mp3", "ID3"), "unknown sound format"},
    };
    for (const auto& [file, says] : cases) {
        std::string error;
        EXPECT_FALSE(ClipDecoder::DecodeFile(file, error)) << file;
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(WavCodec, DamagedBytesNeverCrash) {
    SampleBuffer b(64, 2, 22050);
    const std::vector<uint8_t> good = WavCodec::Encode(b);
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int e = 0; e < 3; ++e)
            bytes[rng() % 44] = static_cast<uint8_t>(rng());  // the header
        // Every third round also cuts the file to a random length, from 0 to one byte short of the
        // whole, so empty input can occur.
        if (round % 3 == 0)
            bytes.resize(rng() % bytes.size());
        SampleBuffer out;
        std::string error;
        // Damage may leave a readable file, so success is allowed. A sample takes at least one
        // byte, so more samples than bytes would mean that a size in the header was believed
        // unchecked.
        if (WavCodec::Decode(bytes, out, error))
            EXPECT_LE(out.samples().size(), bytes.size());
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(OggVorbisDecoder, DamagedStreamsNeverCrash) {
    auto good = engine::Files::ReadAll(std::filesystem::path(QCM_TEST_DATA_DIR) / "audio/tone440.ogg");
    ASSERT_TRUE(good);
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = *good;
        // Changes bytes anywhere in the stream, so damage can reach the packed audio as well as
        // the headers.
        for (int e = 0; e < 4; ++e)
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        if (round % 4 == 0)
            bytes.resize(rng() % bytes.size());
        SampleBuffer out;
        std::string error;
        if (!audio::OggVorbisDecoder::Decode(bytes, out, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}
