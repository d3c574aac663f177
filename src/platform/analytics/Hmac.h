#pragma once
// HMAC-SHA256 through libcrypto: the analytics uploader signs each batch with the signing key.
#include <string>
#include <string_view>

namespace analytics {

class Hmac {
public:
    // The message's HMAC-SHA256 under the key, as 64 lower-case hexadecimal digits.
    static std::string Sha256Hex(std::string_view key, std::string_view message);
};

}  // namespace analytics
