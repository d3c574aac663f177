/*
 * Cleans a typed line in one pass: Clean takes a code point at a time from Next, sorts it with the
 * character tests into gap or kept character, and writes the kept ones back as UTF-8 through
 * Append. What is dropped leaves a gap instead of joining its neighbours, so "a", an emoji and "b"
 * come out as "a b". Nothing is remembered between calls.
 */
#include "platform/speech/SpokenText.h"

namespace speech {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point starting at `i` (advanced past it), or kInvalid for a byte that starts no valid sequence.
char32_t Next(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + size_t(length) > s.size()) {
        ++i;
        return kInvalid;
    }
    // The mask strips the length bits off the first byte. For "é", C3 A9, the length is 2, 0xC3 &
    // 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto t = static_cast<unsigned char>(s[i + size_t(k)]);
        // A broken sequence costs just its first byte, so the byte that broke it is read again as
        // a possible start.
        if ((t & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    i += size_t(length);
    // Overlong forms, surrogates and values past 0x10FFFF are refused with the whole sequence
    // skipped: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kInvalid;
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool In(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Emoji, pictographs, arrows, shapes, dingbats and the invisible parts of emoji sequences (joiners, variation
// selectors, keycaps, tags), and private-use characters.
bool IsPictograph(char32_t c) {
    return In(c, 0x2190, 0x21FF) || In(c, 0x2300, 0x23FF) || In(c, 0x2460, 0x27BF) || In(c, 0x2900, 0x297F) ||
           In(c, 0x2B00, 0x2BFF) || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299 || c == 0x200D ||
           c == 0x20E3 || In(c, 0xFE00, 0xFE0F) || In(c, 0xE000, 0xF8FF) || c == 0xFFFD || In(c, 0x1F000, 0x1FBFF) ||
           In(c, 0xE0000, 0xE007F) || In(c, 0xF0000, 0x10FFFF);
}

bool IsControl(char32_t c) {
    return c < 0x20 || In(c, 0x7F, 0x9F) || In(c, 0x2028, 0x2029);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == 0xA0 || In(c, 0x2000, 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Letters and digits of the scripts a child may type: what the voice can read as words.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80)
        return In(c, 'a', 'z') || In(c, 'A', 'Z') || In(c, '0', '9');
    return (In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) || In(c, 0x370, 0x1FFF) || In(c, 0x3040, 0x30FF) ||
           In(c, 0x3130, 0x318F) || In(c, 0x3400, 0x9FFF) || In(c, 0xAC00, 0xD7AF) || In(c, 0xF900, 0xFAFF) ||
           In(c, 0xFF10, 0xFF19) || In(c, 0xFF21, 0xFF3A) || In(c, 0xFF41, 0xFF5A);
}

}  // namespace

std::string SpokenText::Clean(std::string_view text) {
    std::string out;
    char32_t previous = 0;
    int repeats = 0;
    size_t characters = 0;
    bool pendingSpace = false, words = false;
    for (size_t i = 0; i < text.size() && characters < MAX_CHARACTERS;) {
        const char32_t c = Next(text, i);
        if (c == kInvalid || IsControl(c) || IsSpace(c) || IsPictograph(c)) {
            // The space waits for the next kept character, so gaps at the start and the end leave
            // nothing behind and a run of them becomes one space.
            pendingSpace = !out.empty();
            previous = 0;
            continue;
        }
        if (c == previous && !pendingSpace) {
            // The first of a run leaves `repeats` at 0; the second and third make it 1 and 2 and
            // are kept, the fourth makes it 3 and is dropped, without counting towards
            // MAX_CHARACTERS.
            if (++repeats >= MAX_REPEATS)
                continue;
        } else {
            repeats = 0;
        }
        if (pendingSpace) {
            out += ' ';
            ++characters;
            pendingSpace = false;
        }
        Append(out, c);
        ++characters;
        previous = c;
        words = words || IsWordCharacter(c);
    }
    if (!words)
        return {};
    return out;
}

}  // namespace speech
