/*
 * Composes Korean syllables one jamo at a time and takes them apart again, on UTF-8 strings that
 * each hold one character. Combine decodes the previous character and the new jamo, splits a
 * syllable into initial, vowel and final indices, and re-encodes the result; RemoveLast removes
 * the last jamo by the same arithmetic. The tables tie those indices to jamo, so their order must
 * not change. No state is kept between calls: the text itself carries the composition.
 */
#include "platform/ui/HangulComposer.h"

#include <array>

namespace ui {

namespace {

constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kSyllableLast = 0xD7A3;
constexpr int kVowels = 21;
// Counts the empty final too, which is index 0 in kFinalJamo.
constexpr int kFinals = 28;

// Compatibility jamo (the characters the keys type) in the order of syllable initials, medials and finals.
constexpr std::array<char32_t, 19> kInitials = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                                0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                                0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr char32_t kFirstVowel = 0x314F;  // ㅏ; the 21 medials follow in order up to ㅣ
// ㄸ, ㅃ and ㅉ are absent because no syllable ends in them, so positions here differ from those in
// kInitials.
constexpr std::array<char32_t, kFinals> kFinalJamo = {
    0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E,
    0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145, 0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

struct Pair {
    char32_t first, second, joined;
};
// Vowels that join (ㅗ + ㅏ = ㅘ ...) and finals that join (ㄱ + ㅅ = ㄳ ...).
constexpr std::array<Pair, 7> kVowelPairs = {{{0x3157, 0x314F, 0x3158},
                                              {0x3157, 0x3150, 0x3159},
                                              {0x3157, 0x3163, 0x315A},
                                              {0x315C, 0x3153, 0x315D},
                                              {0x315C, 0x3154, 0x315E},
                                              {0x315C, 0x3163, 0x315F},
                                              {0x3161, 0x3163, 0x3162}}};
// Each joined value must also be in kFinalJamo, and each second half in kInitials, because Combine
// looks them up without checking for -1.
constexpr std::array<Pair, 11> kFinalPairs = {{{0x3131, 0x3145, 0x3133},
                                               {0x3134, 0x3148, 0x3135},
                                               {0x3134, 0x314E, 0x3136},
                                               {0x3139, 0x3131, 0x313A},
                                               {0x3139, 0x3141, 0x313B},
                                               {0x3139, 0x3142, 0x313C},
                                               {0x3139, 0x3145, 0x313D},
                                               {0x3139, 0x314C, 0x313E},
                                               {0x3139, 0x314D, 0x313F},
                                               {0x3139, 0x314E, 0x3140},
                                               {0x3142, 0x3145, 0x3144}}};

// The one code point of a UTF-8 character, or 0 when `s` is not exactly one character.
char32_t Decode(const std::string& s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    if (s.size() == 1 && b[0] < 0x80)
        return b[0];
    if (s.size() == 2 && (b[0] & 0xE0) == 0xC0)
        return char32_t(b[0] & 0x1F) << 6 | (b[1] & 0x3F);
    if (s.size() == 3 && (b[0] & 0xF0) == 0xE0)
        return char32_t(b[0] & 0x0F) << 12 | char32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
    return 0;
}

// Every code point here lies in U+0800..U+FFFF, three bytes of UTF-8.
std::string Encode(char32_t c) {
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// Zero is refused because it marks both a failed Decode and the empty final in kFinalJamo; without
// the test, a failed decode would match index 0 there.
template <size_t N>
int IndexOf(const std::array<char32_t, N>& table, char32_t c) {
    for (size_t i = 0; i < N; ++i) {
        if (c != 0 && table[i] == c)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns 0 when the two do not join; order matters, so ㅏ + ㅗ finds nothing although ㅗ + ㅏ does.
template <size_t N>
char32_t Join(const std::array<Pair, N>& pairs, char32_t a, char32_t b) {
    for (const Pair& p : pairs) {
        if (p.first == a && p.second == b)
            return p.joined;
    }
    return 0;
}

template <size_t N>
const Pair* Split(const std::array<Pair, N>& pairs, char32_t joined) {
    for (const Pair& p : pairs) {
        if (p.joined == joined)
            return &p;
    }
    return nullptr;
}

int VowelIndex(char32_t c) {
    return c >= kFirstVowel && c < kFirstVowel + kVowels ? static_cast<int>(c - kFirstVowel) : -1;
}

// Syllables are numbered by initial, then vowel, then final. 한 is initial 18, vowel 0, final 4:
// (18 * 21 + 0) * 28 + 4 = 10588, and 0xAC00 + 10588 = 0xD55C.
char32_t Syllable(int initial, int vowel, int final) {
    return kSyllableBase + static_cast<char32_t>((initial * kVowels + vowel) * kFinals + final);
}

bool IsSyllable(char32_t c) {
    return c >= kSyllableBase && c <= kSyllableLast;
}

}  // namespace

bool HangulComposer::IsJamo(const std::string& character) {
    const char32_t c = Decode(character);
    // The range runs from ㄱ to ㅣ and includes joined consonants such as ㄳ, which Combine does not
    // accept as the new jamo.
    return c >= 0x3131 && c <= 0x3163;
}

// Returns the text that replaces `before`, or nullopt when the two do not combine. The replacement
// is two syllables when a vowel pulls a final over.
std::optional<std::string> HangulComposer::Combine(const std::string& before, const std::string& jamo) {
    const char32_t prev = Decode(before);
    const char32_t next = Decode(jamo);
    const int nextVowel = VowelIndex(next);
    const int nextInitial = IndexOf(kInitials, next);
    if (nextVowel < 0 && nextInitial < 0)
        return std::nullopt;

    // A lone consonant takes only a vowel: ㄱ + ㅏ gives 가, while ㄱ + ㄴ does not combine.
    if (int initial = IndexOf(kInitials, prev); initial >= 0)
        return nextVowel >= 0 ? std::optional(Encode(Syllable(initial, nextVowel, 0))) : std::nullopt;
    if (VowelIndex(prev) >= 0) {
        const char32_t joined = Join(kVowelPairs, prev, next);
        return joined ? std::optional(Encode(joined)) : std::nullopt;
    }
    if (!IsSyllable(prev))
        return std::nullopt;

    // Undoes the arithmetic of Syllable: for 한, 10588 / 588 = 18, 10588 / 28 = 378 and 378 % 21 =
    // 0, and 10588 % 28 = 4.
    const int index = static_cast<int>(prev - kSyllableBase);
    const int initial = index / (kVowels * kFinals);
    const int vowel = (index / kFinals) % kVowels;
    const int final = index % kFinals;
    if (final == 0) {
        if (nextVowel >= 0) {
            // An open syllable can still extend its vowel: 고 + ㅏ gives 과.
            const char32_t joined = Join(kVowelPairs, kFirstVowel + static_cast<char32_t>(vowel), next);
            return joined ? std::optional(Encode(Syllable(initial, VowelIndex(joined), 0))) : std::nullopt;
        }
        // A consonant closes the syllable, as in 가 + ㄴ = 간; ㄸ, ㅃ and ㅉ yield -1 and are refused.
        const int asFinal = IndexOf(kFinalJamo, next);
        return asFinal > 0 ? std::optional(Encode(Syllable(initial, vowel, asFinal))) : std::nullopt;
    }
    const char32_t finalJamo = kFinalJamo[static_cast<size_t>(final)];
    if (nextVowel < 0) {
        // A second consonant must join the final already there: 갑 + ㅅ gives 값, but 간 + ㄱ does not
        // combine.
        const char32_t joined = Join(kFinalPairs, finalJamo, next);
        return joined ? std::optional(Encode(Syllable(initial, vowel, IndexOf(kFinalJamo, joined)))) : std::nullopt;
    }
    // A vowel after a final: the final (or the second half of a joined one) starts the next syllable.
    char32_t kept = 0, moved = finalJamo;
    // 각 + ㅏ becomes 가가, with the whole final moving; 값 + ㅏ becomes 갑사, with only ㅅ moving. ㄲ and ㅆ
    // are not in the pair table, so they move whole.
    if (const Pair* pair = Split(kFinalPairs, finalJamo)) {
        kept = pair->first;
        moved = pair->second;
    }
    const int keptFinal = kept ? IndexOf(kFinalJamo, kept) : 0;
    return Encode(Syllable(initial, vowel, keptFinal)) + Encode(Syllable(IndexOf(kInitials, moved), nextVowel, 0));
}

// Returns what is left after one step back: 값, 갑, 가, ㄱ, then an empty string. Nullopt means the
// character is neither a syllable nor a jamo, so nothing was taken apart.
std::optional<std::string> HangulComposer::RemoveLast(const std::string& character) {
    const char32_t c = Decode(character);
    if (IsSyllable(c)) {
        const int index = static_cast<int>(c - kSyllableBase);
        const int initial = index / (kVowels * kFinals);
        const int vowel = (index / kFinals) % kVowels;
        const int final = index % kFinals;
        if (final > 0) {
            // A joined final loses only its second half; a simple one leaves index 0, an open
            // syllable.
            const Pair* pair = Split(kFinalPairs, kFinalJamo[static_cast<size_t>(final)]);
            return Encode(Syllable(initial, vowel, pair ? IndexOf(kFinalJamo, pair->first) : 0));
        }
        // A joined vowel steps back to its first half, 과 to 고, before the vowel is dropped
        // altogether.
        if (const Pair* pair = Split(kVowelPairs, kFirstVowel + static_cast<char32_t>(vowel)))
            return Encode(Syllable(initial, VowelIndex(pair->first), 0));
        return Encode(kInitials[static_cast<size_t>(initial)]);
    }
    if (!IsJamo(character))
        return std::nullopt;
    // Only joined vowels are split here; a lone consonant, even a joined one, is removed whole.
    if (const Pair* pair = Split(kVowelPairs, c))
        return Encode(pair->first);
    return std::string();
}

}  // namespace ui
