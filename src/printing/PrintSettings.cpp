/*
 * Gives paper sizes in points and turns words into paper and layout values.
 */
#include "printing/PrintSettings.h"

double PrintSettings::PaperWidth(EPaper paper) {
    // A4's 210 mm at 25.4 mm to the inch makes about 595.28 points.
    return paper == EPaper::Letter ? 612.0 : 210.0 / 25.4 * 72.0;
}

double PrintSettings::PaperHeight(EPaper paper) {
    return paper == EPaper::Letter ? 792.0 : 297.0 / 25.4 * 72.0;
}

std::optional<EPaper> PrintSettings::PaperNamed(std::string_view name) {
    // The match is exact, so "A4" finds nothing.
    if (name == "a4")
        return EPaper::A4;
    if (name == "letter")
        return EPaper::Letter;
    return std::nullopt;
}

std::optional<EPrintLayout> PrintSettings::LayoutNamed(std::string_view name) {
    if (name == "booklet")
        return EPrintLayout::Booklet;
    if (name == "pages")
        return EPrintLayout::Pages;
    return std::nullopt;
}
