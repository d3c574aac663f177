#pragma once
// What of a typed text a voice can say: valid UTF-8 without control characters, emoji or pictographic symbols
// (which the voice would spell out by name, or choke on), with a letter held at most three times ("Nooooo!" is
// "Nooo!") and the spaces between words single. A text with no letter or digit left (only punctuation, only
// emoji) has nothing to say and comes back empty.
#include <cstddef>
#include <string>
#include <string_view>

namespace speech {

class SpokenText {
public:
    // Longer texts are cut here; the app's own texts are far shorter.
    static constexpr size_t MAX_CHARACTERS = 300;
    static constexpr int MAX_REPEATS = 3;

    static std::string Clean(std::string_view text);
};

}  // namespace speech
