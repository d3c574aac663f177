/*
 * Checks the unlock rules on the real content catalogue, from the enum's iteration order up to
 * marker lookup, scanning and release dates. The fixture loads the catalogue once per test and
 * hands the same shared map to an UnlockManager, so a test can alter a unit directly and see the
 * manager react, or the reverse. Availability is computed from a time passed in or from the device
 * clock, and is refreshed only on request. The last tests feed faulty JSON and an empty map to see
 * which error comes out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"
#include "unlocks/UnlockCatalogue.h"
#include "unlocks/UnlockManager.h"

namespace {

// Seconds in a day, the unit of the epoch times compared below.
constexpr int64_t kDay = 86400;

class UnlockManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        map = UnlockCatalogue::Load(QCM_CONTENT_DIR);
        auto* go = engine::GameObject::Create("UnlockManager");
        manager = go->AddComponent<UnlockManager>();
        manager->unlockMap = map;
    }

    // Returns a reference into the shared map, so a write through it is what the manager reads
    // next. A key without a unit throws std::out_of_range instead of creating an entry.
    Unlockable& Unit(EUnlocks key) { return (*map)[key]; }

    std::shared_ptr<UnlockMap> map;
    UnlockManager* manager = nullptr;
};

}  // namespace

TEST(EUnlocksTest, IterationOrderIsUnsignedAscending) {
    const auto& values = engine::Enum<EUnlocks>::Values();
    ASSERT_EQ(values.size(), 41u);
    for (int i = 0; i < 39; ++i) {
        // Values start at 1 but names at 0: value 1 is UnlockName0 and value 39 is UnlockName38.
        EXPECT_EQ(engine::ToInt(values[static_cast<size_t>(i)]), i + 1);
        EXPECT_EQ(engine::Enum<EUnlocks>::Name(values[static_cast<size_t>(i)]), "UnlockName" + std::to_string(i));
    }
    EXPECT_EQ(values[39], EUnlocks::NoUnlock);
    EXPECT_EQ(engine::ToInt(values[39]), 999);
    // UnlockNameTest is -1, which read as unsigned is the largest value, so it comes after 999
    // instead of first.
    EXPECT_EQ(values[40], EUnlocks::UnlockNameTest);
    EXPECT_EQ(engine::ToInt(values[40]), -1);
}

TEST_F(UnlockManagerTest, InstalledUnitsAreComplete) {
    // The 39 toys plus NoUnlock and UnlockNameTest.
    EXPECT_EQ(map->Count(), 41u);
    for (int i = 0; i < 39; ++i) {
        const Unlockable& u = Unit(static_cast<EUnlocks>(i + 1));
        EXPECT_EQ(u.emblemIndex, i + 1);
        EXPECT_EQ(u.sound.size(), 3u);
        EXPECT_FALSE(u.unlocked);
        EXPECT_FALSE(u.toyName.empty());
        EXPECT_EQ(u.UI_ToyUnlockable, "art/toys/UnlockName" + std::to_string(i) + ".svg");
    }
    EXPECT_EQ(Unit(EUnlocks::UnlockNameTest).emblemIndex, -1);
    EXPECT_EQ(Unit(EUnlocks::UnlockNameTest).storyIndex, EPremadeStory::WelcomeToQuillmoor);
    // Midnight UTC of that day, 11647 seconds below the signed 32-bit limit of 2147483647.
    EXPECT_EQ(engine::ToInt(EEpochTime::January_19_2038), 2147472000);
}

TEST_F(UnlockManagerTest, LookupByUnknownMarkerChangesNothing) {
    EXPECT_FALSE(manager->ValidUnlock(500));
    EXPECT_EQ(manager->GetUnlockable(500), nullptr);
    EXPECT_FALSE(manager->IsUnlocked(500));
    // Unlocking an unknown id is silent, so the whole enum is walked to show that no unit was
    // touched.
    manager->UnlockIndex(500);
    for (EUnlocks k : engine::Enum<EUnlocks>::Values())
        EXPECT_FALSE(Unit(k).unlocked || Unit(k).scanned);
}

TEST_F(UnlockManagerTest, ScanUnlocksEveryUnitSharingTheMarkerAndReportsTheFirst) {
    Unit(EUnlocks::UnlockName30).emblemIndex = 7;  // shares UnlockName6's marker
    EXPECT_TRUE(manager->ValidUnlock(7));
    EXPECT_EQ(manager->GetUnlockable(7), &Unit(EUnlocks::UnlockName6));

    // IsUnlocked reads the last unit in iteration order that carries the id.
    Unit(EUnlocks::UnlockName30).unlocked = true;
    EXPECT_TRUE(manager->IsUnlocked(7));
    // With the flags swapped, the earlier unit alone is unlocked and the answer turns false, so a
    // lookup that stopped at the first match would fail here.
    Unit(EUnlocks::UnlockName30).unlocked = false;
    Unit(EUnlocks::UnlockName6).unlocked = true;
    EXPECT_FALSE(manager->IsUnlocked(7));

    manager->UnlockIndex(7);
    for (EUnlocks k : {EUnlocks::UnlockName6, EUnlocks::UnlockName30}) {
        EXPECT_TRUE(Unit(k).unlocked);
        EXPECT_TRUE(Unit(k).scanned);
    }
    EXPECT_FALSE(Unit(EUnlocks::UnlockName7).unlocked);
}

TEST_F(UnlockManagerTest, ChangesThroughTheManagerAreSeenByEveryHolderOfTheMap) {
    // This copies the pointer, not the map. Marker 3 belongs to UnlockName2, one below in the
    // name.
    std::shared_ptr<UnlockMap> screenView = manager->unlockMap;
    manager->UnlockIndex(3);
    EXPECT_TRUE((*screenView)[EUnlocks::UnlockName2].unlocked);
}

TEST_F(UnlockManagerTest, AvailabilityComparesTheLocalCalendarReading) {
    Unit(EUnlocks::UnlockName0).unlockEpochTime = EEpochTime::December_1_2018;
    Unit(EUnlocks::UnlockName1).unlockEpochTime = EEpochTime::January_19_2038;
    // The two units get opposite flags, so a pass that wrote the same value to both would be
    // noticed.
    Unit(EUnlocks::UnlockNameTest).available = true;
    Unit(EUnlocks::NoUnlock).available = false;
    const int64_t releaseMidnight = engine::ToInt(EEpochTime::December_1_2018);

    struct Case {
        int64_t now;
        bool first;
    };
    // The comparison is strict: at the release second itself the toy is still hidden, and one
    // second later it is available. The last case, 400 days on, falls in January 2020, still far
    // from the 2038 unit.
    for (Case c : {Case{releaseMidnight - kDay, false}, Case{releaseMidnight, false}, Case{releaseMidnight + 1, true},
                   Case{releaseMidnight + 400 * kDay, true}}) {
        UnlockManager::UpdateAvailability(*map, c.now);
        EXPECT_EQ(Unit(EUnlocks::UnlockName0).available, c.first) << c.now;
        EXPECT_FALSE(Unit(EUnlocks::UnlockName1).available);
        EXPECT_TRUE(Unit(EUnlocks::UnlockNameTest).available);  // no marker: keeps its configured flag
        EXPECT_FALSE(Unit(EUnlocks::NoUnlock).available);
    }
}

TEST_F(UnlockManagerTest, AvailabilityIsDecidedOnlyWhenAsked) {
    engine::DeviceClock::SetFixed(engine::ToInt(EEpochTime::June_1_2020) - 10);
    manager->UpdateAvailability();
    // A reference to the live unit, so the later checks see each update without another lookup.
    const Unlockable& june = Unit(EUnlocks::UnlockName28);  // released June 1, 2020
    ASSERT_EQ(june.unlockEpochTime, EEpochTime::June_1_2020);
    EXPECT_FALSE(june.available);
    engine::DeviceClock::SetFixed(engine::ToInt(EEpochTime::June_1_2020) + 10);
    Frame(3);
    EXPECT_FALSE(june.available);  // midnight passed while running: still hidden until the next start
    manager->UpdateAvailability();
    EXPECT_TRUE(june.available);
    // The clock is shared by the whole process, so the fixed time is dropped before other tests
    // run.
    engine::DeviceClock::Set({});
}

TEST(UnlockCatalogueTest, ContentErrorsNameUnitAndField) {
    // Returns the error text, or a text that matches none of the searched fragments, so input that
    // is wrongly accepted fails the expectation. Exceptions not derived from std::runtime_error
    // pass through and fail the test.
    auto read = [](const std::string& json) -> std::string {
        try {
            UnlockCatalogue::Read(CatalogueFile::Parse(json, "unlockables.json"));
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(no error)";
    };
    std::string msg =
        read(R"({"units":[{"unlock":"UnlockName0","name":"x","emblemIndex":-5,"unlockEpochTime":"January_1_1970"}]})");
    EXPECT_NE(msg.find("entry \"UnlockName0\", field \"emblemIndex\""), std::string::npos) << msg;
    msg = read(
        R"({"units":[{"unlock":"UnlockName0","name":"x","emblemIndex":4,"sound":["Pop"],"unlockEpochTime":"January_1_1970"}]})");
    EXPECT_NE(msg.find("field \"sound\""), std::string::npos) << msg;
    // The sound list is empty and emblemIndex is left out, yet the date is the field the message
    // has to name.
    msg = read(R"({"units":[{"unlock":"UnlockName0","name":"x","sound":[],"unlockEpochTime":"May_5_2021"}]})");
    EXPECT_NE(msg.find("field \"unlockEpochTime\""), std::string::npos) << msg;
    // With no units at all, the error names the first enum value that lacks one.
    msg = read(R"({"units":[]})");
    EXPECT_NE(msg.find("EUnlocks.UnlockName0"), std::string::npos) << msg;
}

TEST(UnlockMapTest, MissingUnitIsAContentError) {
    UnlockMap empty;
    EXPECT_THROW(empty[EUnlocks::UnlockName3], std::out_of_range);
    UnlockManager::UpdateAvailability(*UnlockCatalogue::Load(QCM_CONTENT_DIR), 0);  // a full map walks cleanly
}
