/*
 * Turns the unit catalogue into a printable PDF of marker cards. The entries that FromContent
 * collects go to WritePdf, which calls DrawPage once per page; DrawPage places the cards and
 * leaves the code and captions to two helpers. All of them draw through one cairo context, so
 * colour, font and dash settings carry over from one step to the next until they are set again. An
 * id that is not a code throws out of the drawing, while file errors end in a log line and false.
 */
#include "unlocks/MarkerSheet.h"

#include <cairo-pdf.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/ar/TagFamily.h"
#include "platform/engine/Debug.h"
#include "unlocks/UnlockCatalogue.h"

namespace {

// Points per millimetre: an inch is 72 points or 25.4 mm, so the 12 mm margin comes to about 34
// points.
constexpr double MM = 72.0 / 25.4;

// Draws the code's cells (its white quiet border included) into the square at (x, y) of side `size`.
void DrawTag(cairo_t* cr, int id, double x, double y, double size) {
    std::vector<uint8_t> cells;
    try {
        cells = ar::TagFamily::Cells(id);
    } catch (const std::invalid_argument& e) {
        // The exception type stays the same; the message gains the place where the id is
        // configured.
        throw std::invalid_argument(std::string(e.what()) + " Fix the emblemIndex in unlockables.json.");
    }
    const int total = ar::TagFamily::GridSize();
    const double cell = size / total;
    // White goes under the whole square first, so only the black cells need rectangles.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, size, size);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Cells are stored row by row, and a false cell is black. The rectangles gather in one path
    // that is filled once, which avoids hairlines between neighbouring cells.
    for (int row = 0; row < total; ++row)
        for (int col = 0; col < total; ++col)
            if (!cells[static_cast<size_t>(row * total + col)])
                cairo_rectangle(cr, x + col * cell, y + row * cell, cell, cell);
    cairo_fill(cr);
}

// `y` is the text baseline, not its top, and the colour is whatever source the caller has set.
void CenteredText(cairo_t* cr, const std::string& text, double cx, double y, double size, bool bold) {
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the visible ink, not the pen position. With width 40, bearing 2 and cx 100 the pen
    // starts at 78 and the ink runs from 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

std::vector<MarkerSheetEntry> MarkerSheet::FromContent(const std::filesystem::path& contentDir) {
    auto map = UnlockCatalogue::Load(contentDir);
    std::vector<MarkerSheetEntry> out;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        const Unlockable& u = (*map)[key];
        // A negative index means the unit has no marker; 0 is a valid id and is kept.
        if (u.emblemIndex >= 0)
            out.push_back({u.emblemIndex, u.toyName});
    }
    return out;
}

void MarkerSheet::DrawPage(cairo_t* cr, const std::vector<MarkerSheetEntry>& entries, int page) {
    const double margin = 12 * MM;
    const double header = 16 * MM;
    const double cellW = (PAGE_WIDTH - 2 * margin) / COLUMNS;
    const double cellH = (PAGE_HEIGHT - 2 * margin - header) / ROWS;
    // The 22 mm taken off leave room for the gap above the code and the two captions below. A4
    // gives cells of 62 by 64.25 mm, so the code is 40 mm wide and the lower caption's baseline
    // lies 56.5 mm down the cell.
    const double tag = std::min(cellW, cellH) - 22 * MM;

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.15, 0.2, 0.45);
    CenteredText(cr, "Quillmoor Comic Maker - toy markers", PAGE_WIDTH / 2, margin + 7 * MM, 16, true);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    CenteredText(cr,
                 "Print at 100% and scan a marker to unlock its toy.   Page " + std::to_string(page + 1) + " of " +
                     std::to_string(PageCount(entries.size())),
                 PAGE_WIDTH / 2, margin + 12 * MM, 9, false);

    for (int i = 0; i < PER_PAGE; ++i) {
        // Page 1 starts at entry 12. The last page may run out of entries early, which ends the
        // loop.
        size_t index = static_cast<size_t>(page) * PER_PAGE + static_cast<size_t>(i);
        if (index >= entries.size())
            break;
        const auto& e = entries[index];
        // Cards fill row by row: i = 4 lands in column 1, row 1.
        const double x0 = margin + (i % COLUMNS) * cellW;
        const double y0 = margin + header + (i / COLUMNS) * cellH;
        // A light cutting frame around each marker card.
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_set_line_width(cr, 0.5);
        double dashes[] = {3, 3};
        cairo_set_dash(cr, dashes, 2, 0);
        // The 2 point inset keeps the frames of neighbouring cards 4 points apart.
        cairo_rectangle(cr, x0 + 2, y0 + 2, cellW - 4, cellH - 4);
        cairo_stroke(cr);
        // The dash pattern would otherwise stay in the context for later strokes.
        cairo_set_dash(cr, nullptr, 0, 0);

        DrawTag(cr, e.id, x0 + (cellW - tag) / 2, y0 + 5 * MM, tag);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        CenteredText(cr, e.toyName, x0 + cellW / 2, y0 + 5 * MM + tag + 7 * MM, 11, true);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
        CenteredText(cr, "marker " + std::to_string(e.id), x0 + cellW / 2, y0 + 5 * MM + tag + 11.5 * MM, 8, false);
    }
}

bool MarkerSheet::WritePdf(const std::vector<MarkerSheetEntry>& entries, const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), PAGE_WIDTH, PAGE_HEIGHT);
    // Cairo returns a surface object even on failure, so the status tells the outcome and the
    // object must still be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        engine::Debug::LogError("Cannot write the marker sheet " + file.string() + ": " +
                                cairo_status_to_string(cairo_surface_status(surface)) + ".");
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    try {
        // No entries means a page count of 0, so nothing is drawn.
        for (int page = 0; page < PageCount(entries.size()); ++page) {
            DrawPage(cr, entries, page);
            cairo_show_page(cr);
        }
    } catch (...) {
        // A bad id throws from DrawPage; both cairo objects are released before the exception goes
        // on to the caller.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    // Cairo keeps the first error of a context, so one check covers all pages, but it must be read
    // before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so a late write error shows in the surface status
    // only after this call.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        engine::Debug::LogError("Writing the marker sheet " + file.string() +
                                " failed: " + cairo_status_to_string(status) + ".");
        return false;
    }
    return true;
}
