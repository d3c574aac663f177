#pragma once
// SHA-256 and HMAC-SHA256 (FIPS 180-4, RFC 2104): the analytics uploader signs each batch with the encryption key.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace analytics {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void Update(const void* data, size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    Digest Finish();

    static Digest Hash(std::string_view text);
    static Digest Hmac(std::string_view key, std::string_view message);
    static std::string Hex(const Digest& digest);

private:
    void Block(const uint8_t* block);
    std::array<uint32_t, 8> mState;
    std::array<uint8_t, 64> mBuffer{};
    size_t mBuffered = 0;
    uint64_t mLength = 0;
};

}  // namespace analytics
