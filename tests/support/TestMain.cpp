// Test entry point: quiet engine log on stderr unless a test captures it.
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"

// The leak checker's list of leaks that are not ours: the x265 encoder that libheif uses to write the HEIC pictures
// of the tests keeps one small block of every encoder it opens (x265 3.5).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libx265.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetVerbose(false);
    return RUN_ALL_TESTS();
}
