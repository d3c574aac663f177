#pragma once
// A printable sheet of the toys' markers: every marker as an AprilTag tag36h11 code with the toy's name under
// it, twelve to an A4 page, so that anyone can print the markers the scanner recognises.
#include <filesystem>
#include <string>
#include <vector>

#include <cairo.h>

struct MarkerSheetEntry {
    int id = 0;           // the tag36h11 code
    std::string toyName;  // printed under the marker
};

class MarkerSheet {
public:
    static constexpr double PAGE_WIDTH = 595.276;  // A4 in points
    static constexpr double PAGE_HEIGHT = 841.890;
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 4;
    static constexpr int PER_PAGE = COLUMNS * ROWS;

    // The toys with a marker, in unit order, from the unit catalogue of `contentDir`.
    static std::vector<MarkerSheetEntry> FromContent(const std::filesystem::path& contentDir);
    // Writes the PDF; returns false (and logs why) when the file cannot be written. Throws for an id that is
    // not a tag36h11 code.
    static bool WritePdf(const std::vector<MarkerSheetEntry>& entries, const std::filesystem::path& file);
    // Draws page `page` (0-based) onto a cairo context whose user space is the page in points.
    static void DrawPage(cairo_t* cr, const std::vector<MarkerSheetEntry>& entries, int page);
    static int PageCount(size_t entryCount) { return static_cast<int>((entryCount + PER_PAGE - 1) / PER_PAGE); }
};
