#include "platform/ui/KeyboardLayout.h"

#include <sstream>

namespace ui {

namespace {

// Rows written as characters apart by spaces.
KeyboardLayout::Rows Parse(std::initializer_list<const char*> rows) {
    KeyboardLayout::Rows out;
    for (const char* row : rows) {
        std::istringstream in(row);
        out.emplace_back();
        for (std::string key; in >> key;)
            out.back().push_back(key);
    }
    return out;
}

KeyboardLayout::Page Page(std::initializer_list<const char*> keys, std::initializer_list<const char*> shifted) {
    return {Parse(keys), Parse(shifted)};
}

const std::initializer_list<const char*> kSigns = {"1 2 3 4 5 6 7 8 9 0", "- ' \" : ; ( ) & @", "# % * + = ~ _"};

KeyboardLayout English() {
    return {"English",
            "abc",
            Page({"q w e r t y u i o p", "a s d f g h j k l", "z x c v b n m"},
                 {"Q W E R T Y U I O P", "A S D F G H J K L", "Z X C V B N M"}),
            Page(kSigns, kSigns),
            false,
            1};
}

// AZERTY, with the accented letters French needs most on the letters page and the others with the signs.
KeyboardLayout French() {
    return {"Français",
            "abc",
            Page({"a z e r t y u i o p", "q s d f g h j k l m", "w x c v b n é è à ç"},
                 {"A Z E R T Y U I O P", "Q S D F G H J K L M", "W X C V B N É È À Ç"}),
            Page({"1 2 3 4 5 6 7 8 9 0", "- ' \" : ; ( ) & @ €", "ù â ê î ô û ë ï œ"},
                 {"1 2 3 4 5 6 7 8 9 0", "- ' \" : ; ( ) & @ €", "Ù Â Ê Î Ô Û Ë Ï Œ"}),
            false,
            1};
}

// The two-set (dubeolsik) layout: consonants on the left, vowels on the right; shift gives the doubled ones.
KeyboardLayout Korean() {
    return {"한국어",
            "한글",
            Page({"ㅂ ㅈ ㄷ ㄱ ㅅ ㅛ ㅕ ㅑ ㅐ ㅔ", "ㅁ ㄴ ㅇ ㄹ ㅎ ㅗ ㅓ ㅏ ㅣ", "ㅋ ㅌ ㅊ ㅍ ㅠ ㅜ ㅡ"},
                 {"ㅃ ㅉ ㄸ ㄲ ㅆ ㅛ ㅕ ㅑ ㅒ ㅖ", "ㅁ ㄴ ㅇ ㄹ ㅎ ㅗ ㅓ ㅏ ㅣ", "ㅋ ㅌ ㅊ ㅍ ㅠ ㅜ ㅡ"}),
            Page(kSigns, kSigns),
            true,
            1.3f};
}

}  // namespace

const KeyboardLayout& KeyboardLayout::For(const std::string& languageCode) {
    static const KeyboardLayout english = English();
    static const KeyboardLayout french = French();
    static const KeyboardLayout korean = Korean();
    if (languageCode == "fr")
        return french;
    if (languageCode == "ko")
        return korean;
    return english;
}

}  // namespace ui
