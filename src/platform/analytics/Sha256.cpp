/*
 * Computes SHA-256 over data that arrives in pieces of any size, and builds a keyed hash on top of
 * it. Input collects in a 64-byte buffer, and each full buffer is mixed into eight state words.
 * Finishing pads the message through that same path and reads the digest out of the state. An
 * object serves one message: finishing does not reset it, so the static helpers make a new object
 * for each hash.
 */
#include "platform/analytics/Sha256.h"

#include <cstring>

namespace analytics {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must be from 1 to 31, since 0 would shift a 32-bit value by 32, which is undefined. The
// callers here use 2 to 25.
constexpr uint32_t Rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

}  // namespace

Sha256::Sha256()
    : mState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Block(const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Words are put together with the high byte first, whatever the byte order of the machine:
        // 61 62 63 80 becomes 0x61626380.
        w[i] = (uint32_t(p[4 * i]) << 24) | (uint32_t(p[4 * i + 1]) << 16) | (uint32_t(p[4 * i + 2]) << 8) |
               uint32_t(p[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    uint32_t e = mState[4], f = mState[5], g = mState[6], h = mState[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The result is added to the old state, not stored over it, so each block's outcome depends on
    // all blocks before it. The sums wrap modulo 2^32, as the algorithm requires.
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
    mState[4] += e;
    mState[5] += f;
    mState[6] += g;
    mState[7] += h;
}

// Between calls `mBuffered` stays below 64. After 100 bytes, one block has been processed and 36
// bytes wait; another 40 fill the block with 28 and leave 12.
void Sha256::Update(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    mLength += size;
    while (size > 0) {
        size_t take = std::min(size, mBuffer.size() - mBuffered);
        std::memcpy(mBuffer.data() + mBuffered, p, take);
        mBuffered += take;
        p += take;
        size -= take;
        if (mBuffered == mBuffer.size()) {
            Block(mBuffer.data());
            mBuffered = 0;
        }
    }
}

Sha256::Digest Sha256::Finish() {
    // Taken before the padding, because Update() adds the padding bytes to `mLength` as well.
    const uint64_t bits = mLength * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero = 0;
    // Leaves exactly 8 bytes of the block for the length. A 3-byte message gets 52 zeros; a
    // 60-byte one gets 3 to finish its block and 56 more in the next.
    while (mBuffered != 56)
        Update(&zero, 1);
    uint8_t len[8];
    for (int i = 0; i < 8; ++i)
        len[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(len, 8);
    Digest out;
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = static_cast<uint8_t>(mState[i] >> 24);
        out[4 * i + 1] = static_cast<uint8_t>(mState[i] >> 16);
        out[4 * i + 2] = static_cast<uint8_t>(mState[i] >> 8);
        out[4 * i + 3] = static_cast<uint8_t>(mState[i]);
    }
    return out;
}

Sha256::Digest Sha256::Hash(std::string_view text) {
    Sha256 h;
    h.Update(text);
    return h.Finish();
}

Sha256::Digest Sha256::Hmac(std::string_view key, std::string_view message) {
    std::array<uint8_t, 64> block{};
    // A key over 64 bytes is replaced by its 32-byte digest; a shorter one is used as it is, and
    // the rest of the block stays zero.
    if (key.size() > block.size()) {
        Digest k = Hash(key);
        std::memcpy(block.data(), k.data(), k.size());
    } else {
        std::memcpy(block.data(), key.data(), key.size());
    }
    std::array<uint8_t, 64> inner{}, outer{};
    for (size_t i = 0; i < block.size(); ++i) {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    Sha256 in;
    in.Update(inner.data(), inner.size());
    in.Update(message);
    Digest innerDigest = in.Finish();
    Sha256 out;
    out.Update(outer.data(), outer.size());
    // The outer hash takes the 32 raw bytes of the inner digest, not their hexadecimal text.
    out.Update(innerDigest.data(), innerDigest.size());
    return out.Finish();
}

std::string Sha256::Hex(const Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(64);
    for (uint8_t b : digest) {
        // Each byte gives two digits, high half first, so 0x0a becomes "0a" and the text is 64
        // characters long for any digest.
        s.push_back(kHex[b >> 4]);
        s.push_back(kHex[b & 15]);
    }
    return s;
}

}  // namespace analytics
