#pragma once
// A comic view printed as a PDF document with cairo: every page drawn as the app shows it, through a vector
// painter, so frames, bubbles, stickers and art stay sharp at any size, the words stay text (their fonts
// embedded) and each photo goes in once, as JPEG at its own resolution. `Pages` puts one comic page on each
// portrait sheet; `Booklet` two on each side of a landscape sheet in folding order (BookletOrder).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "printing/PrintSettings.h"

class ComicBook;

class ComicPdf {
public:
    static constexpr double kPagesMargin = 36;    // points around the page on a sheet of its own (half an inch)
    static constexpr double kBookletMargin = 24;  // points around each half of a booklet sheet

    // A panel that prints with the blank look of a panel without a photo.
    struct BlankPanel {
        int page = 0;          // 0 is the cover
        int panel = 0;         // from 0, in reading order
        bool damaged = false;  // its photo cannot be decoded (else it has none)
    };

    struct Result {
        std::vector<uint8_t> bytes;  // the PDF; empty when it could not be made
        std::string error;           // why, when it could not
        int sheetCount = 0;          // the document's pages
        std::vector<BlankPanel> blankPanels;
        size_t photoCount = 0;  // distinct photos stored
        size_t photoBytes = 0;  // their JPEG bytes
    };

    // Prints the pages of `book` (their first ticks have run) with `title` as the document's title.
    static Result Build(ComicBook& book, const PrintSettings& settings, const std::string& title);
    // "the cover, panel 1" or "page 2, panel 3" (counted from 1 as the child sees them).
    static std::string Describe(const BlankPanel& panel);
};
