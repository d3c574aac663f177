/*
 * Checks how EnumMapper brings its two parallel lists, the keys in m_SerializedT and the values in
 * m_SerializedU, into line with an enumeration and then builds a lookup from them. The tests fill
 * the lists by hand, as a stored asset would, and call OnAfterDeserialize, which repairs the lists
 * and makes the keys available to operator[]. Two tests call UpdateFromEnum instead and look at
 * the repaired lists alone. Lookups made before loading throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Enum.h"
#include "screens/EScreenLayers.h"
#include "screens/EnumMapper.h"
#include "unlocks/EUnlocks.h"

namespace {

using L = EScreenLayers;
using LayerNames = EnumMapper<EScreenLayers, std::string>;

// A three-value enumeration of its own keeps the expected lists short and independent of changes
// to the program's enumerations.
QCM_ENUM(EFruit, int32_t, Apple = 0, Pear = 1, Plum = 2)

struct SRecord {
    int a = 0;
    float b = 0;
};

}  // namespace

TEST(EnumMapper, MissingLayersAreInsertedInEnumerationOrderAroundStoredKeys) {
    LayerNames map;
    map.m_SerializedT = {L::Main, L::Back};
    map.m_SerializedU = {"m", "b"};
    map.OnAfterDeserialize();

    // The stored keys keep their own order, Main before Back, and the four missing layers follow
    // with empty values. Each stored value stays at the index of its key.
    EXPECT_EQ(map.m_SerializedT, (std::vector<L>{L::Main, L::Back, L::Loading, L::Popup, L::Overlay, L::Top}));
    EXPECT_EQ(map.m_SerializedU, (std::vector<std::string>{"m", "b", "", "", "", ""}));
    EXPECT_EQ(map[L::Main], "m");
    EXPECT_EQ(map[L::Back], "b");
    EXPECT_EQ(map[L::Top], "");
    EXPECT_EQ(map.Count(), 6u);
}

TEST(EnumMapper, StaleKeyIsRemovedWithItsOwnValue) {
    EnumMapper<EFruit, std::string> map;
    // 7 is no longer a fruit; its value must go with it, and Plum must keep "plum".
    map.m_SerializedT = std::vector<EFruit>{EFruit::Apple, static_cast<EFruit>(7), EFruit::Plum, EFruit::Pear};
    map.m_SerializedU = {"apple", "gone", "plum", "pear"};
    map.OnAfterDeserialize();

    // Index 1 leaves both lists. If only the key were dropped, Plum would move to index 1 and read
    // "gone" instead of "plum".
    EXPECT_EQ(map.m_SerializedT, (std::vector<EFruit>{EFruit::Apple, EFruit::Plum, EFruit::Pear}));
    EXPECT_EQ(map[EFruit::Apple], "apple");
    EXPECT_EQ(map[EFruit::Plum], "plum");
    EXPECT_EQ(map[EFruit::Pear], "pear");
}

TEST(EnumMapper, ValuesAreTrimmedOrPaddedToTheKeyCount) {
    struct Case {
        std::vector<int> values;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {1, 2, 3}},
        {{1}, {1, 0, 0}},
        {{}, {0, 0, 0}},
    };
    // With three keys, five values lose the last two, and one value is followed by two zeros. An
    // empty list becomes three zeros.
    for (const Case& c : cases) {
        EnumMapper<EFruit, int> map;
        map.m_SerializedT = std::vector<EFruit>{EFruit::Apple, EFruit::Pear, EFruit::Plum};
        map.m_SerializedU = c.values;
        map.UpdateFromEnum();
        EXPECT_EQ(map.m_SerializedU, c.expected) << "from " << c.values.size() << " values";
    }
}

TEST(EnumMapper, EmptyAssetGetsOneEmptyEntryPerValue) {
    // Two value types are tried: a shared pointer starts as null, without a record being made for
    // it, while a plain record is stored with its members at zero.
    EnumMapper<EFruit, std::shared_ptr<SRecord>> objects;
    objects.OnAfterDeserialize();
    EXPECT_EQ(objects.m_SerializedT, (std::vector<EFruit>{EFruit::Apple, EFruit::Pear, EFruit::Plum}));
    for (EFruit f : objects.m_SerializedT)
        EXPECT_EQ(objects[f], nullptr);

    EnumMapper<EFruit, SRecord> records;
    records.OnAfterDeserialize();
    EXPECT_EQ(records[EFruit::Pear].a, 0);
    EXPECT_EQ(records[EFruit::Pear].b, 0.0f);
}

TEST(EnumMapper, UnlocksListNegativeValueLast) {
    EnumMapper<EUnlocks, int> map;
    map.UpdateFromEnum();
    // Index 40 is read below, which needs 41 entries; the assertion ends the test first if the
    // list is shorter.
    ASSERT_EQ(map.m_SerializedT.size(), 41u);
    EXPECT_EQ(map.m_SerializedT.front(), EUnlocks::UnlockName0);
    EXPECT_EQ(map.m_SerializedT[38], EUnlocks::UnlockName38);
    EXPECT_EQ(map.m_SerializedT[39], EUnlocks::NoUnlock);
    EXPECT_EQ(map.m_SerializedT[40], EUnlocks::UnlockNameTest);
}

TEST(EnumMapper, UnknownKeyThrowsNamingEnumerationAndValue) {
    LayerNames map;
    map.OnAfterDeserialize();
    // The exception is caught by hand because its message is examined: it has to name the
    // enumeration and the number 42. FAIL covers the case where nothing is thrown.
    try {
        (void)map[static_cast<L>(42)];
        FAIL() << "expected a key-not-found error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("EScreenLayers"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("42"), std::string::npos) << e.what();
    }

    LayerNames unloaded;  // the lookup only exists after loading
    EXPECT_THROW((void)unloaded[L::Main], std::out_of_range);
}

TEST(EnumMapper, DuplicateKeyStopsTheBuildAtTheSecondOccurrence) {
    EnumMapper<EFruit, int> map;
    map.m_SerializedT = std::vector<EFruit>{EFruit::Apple, EFruit::Apple, EFruit::Pear, EFruit::Plum};
    map.m_SerializedU = {1, 2, 3, 4};
    // The first Apple is already in the lookup with value 1 when the second one throws. Pear comes
    // after it and is never added, so the mapper is left partly filled.
    EXPECT_THROW(map.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(map[EFruit::Apple], 1);
    EXPECT_FALSE(map.ContainsKey(EFruit::Pear));
}
