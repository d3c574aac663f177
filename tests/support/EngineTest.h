#pragma once
// Base fixture for tests that use the engine: a clean world, fixed game time and a private data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/World.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame (or several) of the fixed delta.
    void Frame(int count = 1) { host.RunFrames(count); }

    engine::HeadlessHost host{0.1f};
    std::filesystem::path dataDir;
};
