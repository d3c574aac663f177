#pragma once
// How a comic is printed: the paper and the way pages go onto it.
#include <optional>
#include <string_view>

enum class EPaper { A4, Letter };
enum class EPrintLayout { Booklet, Pages };

struct PrintSettings {
    EPaper paper = EPaper::A4;
    EPrintLayout layout = EPrintLayout::Booklet;

    // The paper's portrait size in PDF points (1/72 inch).
    static double PaperWidth(EPaper paper);
    static double PaperHeight(EPaper paper);
    // "a4" and "letter"; "booklet" and "pages". Nothing for another word.
    static std::optional<EPaper> PaperNamed(std::string_view name);
    static std::optional<EPrintLayout> LayoutNamed(std::string_view name);
};
