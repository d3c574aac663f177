#pragma once
// A page shipped with the app (licence, privacy policy, support, camera help), in one language: a title and
// blocks of text. Pages live in the content folder as "pages/<name>.<language code>.txt" in a small text form:
//
//     # Title                (the first one only)
//     ## Heading
//     - a bullet point
//     Lines of a paragraph, which blank lines separate.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

struct LocalPage {
    enum class Kind { Heading, Paragraph, Bullet };
    struct Block {
        Kind kind = Kind::Paragraph;
        std::string text;
    };
    std::string title;
    std::vector<Block> blocks;

    // Reads the text form; never fails (unknown lines are paragraph text).
    static LocalPage Parse(std::string_view text);
    // The page in the language (a code such as "ko"), else in English; none when the name is not a plain page
    // name (letters, digits and '-') or no file exists.
    static std::optional<LocalPage> Load(std::string_view name, std::string_view languageCode);
};

}  // namespace devices
