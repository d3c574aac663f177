/*
 * Gives tests two ways to get a byte vector holding a binary stream: reading a text fixture, or
 * chaining calls on a builder. The fixture path opens a file, hands its whole text to the parser
 * and returns the bytes, throwing on a missing file or malformed text. The builder appends to one
 * vector and returns itself from each call, so the order of the calls is the order of the fields
 * in the stream.
 */
#pragma once
// Test helpers for MS-NRBF streams: hex fixtures from tests/data/nrbf, and a little byte builder for writing
// records by hand in a test.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nrbftest {

// Parses the fixture syntax: two-digit hex bytes, "quoted" UTF-8 text, and # comments.
inline std::vector<uint8_t> ParseHex(std::string_view text) {
    std::vector<uint8_t> out;
    size_t i = 0;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            // The text runs to the next quote with no escapes, so a quote character inside a
            // fixture has to be written as hex 22.
            size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos)
                throw std::runtime_error("unterminated string in hex fixture");
            out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(i + 1),
                       text.begin() + static_cast<std::ptrdiff_t>(end));
            i = end + 1;
        } else if (hex(c) >= 0) {
            // Both digits of a pair must touch: "4 1" throws, while "41" gives 4 * 16 + 1 = 65.
            if (i + 1 >= text.size() || hex(text[i + 1]) < 0)
                throw std::runtime_error("odd hex digit in fixture");
            out.push_back(static_cast<uint8_t>(hex(c) * 16 + hex(text[i + 1])));
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

inline std::vector<uint8_t> LoadHex(const std::string& name) {
    std::string path = std::string(QCM_TEST_DATA_DIR) + "/nrbf/" + name;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("missing fixture " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseHex(ss.str());
}

// Appends record fields by hand.
struct Bytes {
    std::vector<uint8_t> b;

    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& i32(int32_t v) {
        // Little-endian, shifted as unsigned so that negative values work too: -1 gives FF four
        // times.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(static_cast<int32_t>(u));
    }
    // A length-prefixed string (7-bit encoded length).
    Bytes& str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // The low seven bits go first, and a set high bit says more follow: 300 becomes AC 02. The
        // body runs before the test, so an empty string still writes its length byte, 00.
        do {
            uint8_t x = n & 0x7F;
            n >>= 7;
            b.push_back(n ? (x | 0x80) : x);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    Bytes& end() { return u8(11); }
};

}  // namespace nrbftest
