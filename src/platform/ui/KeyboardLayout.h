#pragma once
// The keys of the on-screen keyboard for one language: three rows of characters on the letters page and on the
// page of digits and signs, each with its shifted form, and the labels of the space bar and of the page key.
#include <string>
#include <vector>

namespace ui {

struct KeyboardLayout {
    using Rows = std::vector<std::vector<std::string>>;
    struct Page {
        Rows keys;
        Rows shifted;  // the same shape as `keys`
    };

    std::string spaceLabel;    // the language's own name
    std::string lettersLabel;  // the page key while the signs are shown
    Page letters;
    Page symbols;
    bool composesHangul = false;  // jamo typed one after another join into syllables
    float labelScale = 1;         // key labels grow by this (Korean jamo are small glyphs)

    // The layout of a language code ("en", "fr", "ko"); English for any other.
    static const KeyboardLayout& For(const std::string& languageCode);
};

}  // namespace ui
