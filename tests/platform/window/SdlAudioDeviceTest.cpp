/*
 * Writes blocks to an audio device on SDL's dummy driver and checks that the queue stays within
 * one block and that a wrong sample rate is warned about once, not on each write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/window/SdlAudioDevice.h"

// SDL's dummy driver consumes the sound without any hardware.
TEST(SdlAudioDevice, OpensTakesTheMixAndWarnsOnceAboutAWrongFormat) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto device = window::SdlAudioDevice::Open(48000, 2, error);
    if (!device)
        GTEST_SKIP() << error;
    // 800 frames of two interleaved channels, hence 1600 floats.
    std::vector<float> block(800 * 2, 0.1f);
    device->Write(block, 48000, 2);
    EXPECT_LE(device->queuedFrames(), 800u);
    engine::Debug::Capture log;
    device->Write(block, 44100, 2);
    device->Write(block, 44100, 2);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("44100 Hz"));
}
