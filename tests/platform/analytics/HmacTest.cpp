/*
 * Checks the hex form of HMAC-SHA-256 against known digests, running each row of a table through
 * one call.
 */
#include "platform/analytics/Hmac.h"

#include <gtest/gtest.h>

#include <string>

using analytics::Hmac;

TEST(HmacTest, MatchesTheStandardVectors) {
    struct Case {
        std::string key, message, digest;
    };
    // SHA-256 works on 64-byte blocks: the 4-byte key is filled up to a block, the 131-byte key
    // takes the other path.
    const Case cases[] = {
        // RFC 4231, cases 2 and 6 (a key longer than the block is hashed first).
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hmac::Sha256Hex(c.key, c.message), c.digest) << c.message;
}
