// Test entry point: quiet engine log on stderr unless a test captures it.
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/LeakSuppressions.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetVerbose(false);
    return RUN_ALL_TESTS();
}
