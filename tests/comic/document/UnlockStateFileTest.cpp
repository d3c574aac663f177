// The unlock-state file: the 41 records in their order, 64 slots, and the file rewritten whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/UnlockStateFile.h"
#include "platform/engine/Enum.h"
#include "platform/serialization/Decoder.h"
#include "platform/serialization/FormatError.h"
#include "platform/serialization/Reader.h"

namespace {

// Checks how the unlock records sit in their stream and that a rewrite leaves nothing of a longer
// file behind. AllUnits asks RecordsFor for the full set and unlocks UnlockNameTest alone, so a
// flag on the wrong record would show. The first test looks at the graph below the decoded list,
// where the spare slots are visible; the second writes a long list and then a short one to the
// same path.
std::vector<SaveData> AllUnits() {
    return UnlockStateFile::RecordsFor([](EUnlocks u) { return u == EUnlocks::UnlockNameTest; });
}

TEST(UnlockStateFile, FortyOneRecordsInSixtyFourSlots) {
    auto records = AllUnits();
    ASSERT_EQ(records.size(), 41u);
    auto bytes = UnlockStateFile::Encode(records);
    auto graph = serialization::Reader::Read(bytes);
    serialization::Decoder d(graph);
    auto list = d.ListOf(graph.root, "SaveData", "list");
    EXPECT_EQ(list.items.size(), 41u);
    // Capacity doubles 4, 8, 16, 32, 64, and 41 records need the last step. The version counts the
    // 41 adds.
    EXPECT_EQ(list.shape.capacity, 64);
    EXPECT_EQ(list.shape.version, 41);
    const auto& items = graph[std::get<serialization::Ref>(d.Member(graph[graph.root], "_items", "list"))];
    for (size_t i = 41; i < 64; ++i)
        EXPECT_TRUE(d.IsNull(items.values[i])) << i;
    // The unused slots are one run of 23 nulls.
    const uint8_t run[] = {0x0D, 23};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(run), std::end(run)), bytes.end());

    auto back = UnlockStateFile::Decode(bytes);
    EXPECT_EQ(back, records);
    EXPECT_EQ(back.front().name, "UnlockName0");
    EXPECT_EQ(back[38].name, "UnlockName38");
    EXPECT_EQ(back[39].unlock, EUnlocks::NoUnlock);
    EXPECT_EQ(back[40].unlock, EUnlocks::UnlockNameTest);
    EXPECT_TRUE(back[40].isunlocked);
}

TEST(UnlockStateFile, RewritesTheWholeFile) {
    auto path = std::filesystem::path(QCM_BINARY_DIR) / ("qmccs_" + std::to_string(::getpid()) + ".dat");
    ASSERT_TRUE(UnlockStateFile::Write(path, AllUnits()));
    auto longSize = std::filesystem::file_size(path);
    std::vector<SaveData> few = {{EUnlocks::UnlockName5, "UnlockName5", true}};
    ASSERT_TRUE(UnlockStateFile::Write(path, few));
    EXPECT_LT(std::filesystem::file_size(path), longSize);
    EXPECT_EQ(UnlockStateFile::Read(path), few);
    std::filesystem::remove(path);
    // A missing file gives the same exception type as unreadable content does, so a caller can
    // handle both in one place.
    EXPECT_THROW(UnlockStateFile::Read(path), serialization::FormatError);
}

}  // namespace
