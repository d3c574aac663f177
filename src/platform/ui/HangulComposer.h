#pragma once
// Joins Korean jamo into syllables the way a two-set Korean keyboard does, one typed jamo at a time: a consonant
// and a vowel make a syllable, a further consonant becomes its final, a vowel after a final takes that final over
// as the start of a new syllable, and pairs such as ㅗ + ㅏ or ㄹ + ㄱ join. Characters are UTF-8 strings.
#include <optional>
#include <string>

namespace ui {

class HangulComposer {
public:
    // What the character `before` becomes when `jamo` is typed after it (one or two characters), or nullopt when
    // they do not join (the jamo is then typed on its own).
    static std::optional<std::string> Combine(const std::string& before, const std::string& jamo);
    // The character less the jamo typed last ("각" -> "가" -> "ㄱ" -> ""), or nullopt for a character that is no
    // Korean syllable or jamo.
    static std::optional<std::string> RemoveLast(const std::string& character);
    static bool IsJamo(const std::string& character);
};

}  // namespace ui
