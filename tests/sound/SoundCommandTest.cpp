// comic-tool sound renders content sounds to WAV files that read back as the same clip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/SampleBuffer.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Files.h"

namespace {

TEST(SoundCommand, RendersASynthesisFileToWavAndRefusesAMissingOne) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "qcm-sound-command-pop.wav";
    const std::string tool = std::string(QCM_BINARY_DIR) + "/comic-tool";
    const std::string pop = std::string(QCM_CONTENT_DIR) + "/sounds/Pop.sfx";
    // The single quotes keep paths with spaces whole in the shell. A nonzero exit ends the test
    // here, as there would be no file to read back.
    ASSERT_EQ(std::system((tool + " sound '" + pop + "' '" + out.string() + "' > /dev/null").c_str()), 0);

    std::string error;
    auto original = audio::ClipDecoder::DecodeFile(pop, error);
    ASSERT_TRUE(original) << error;
    auto bytes = engine::Files::ReadAll(out);
    ASSERT_TRUE(bytes);
    audio::SampleBuffer written;
    ASSERT_TRUE(audio::WavCodec::Decode(*bytes, written, error)) << error;
    // Length and rate are compared, but not the samples themselves.
    EXPECT_EQ(written.frames(), original->frames());
    EXPECT_EQ(written.sampleRate(), original->sampleRate());
    // The path must be free before the second run, so that the last check shows the failed command
    // left no output behind.
    std::filesystem::remove(out);

    EXPECT_NE(std::system((tool + " sound /nonexistent.sfx '" + out.string() + "' 2> /dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
