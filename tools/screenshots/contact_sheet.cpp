// contact-sheet OUT.png TITLE [--note TEXT]... SHOT.png...: the screenshots of one size tiled in a grid, each
// named under its picture, with the notes (screens that could not be reached) listed at the bottom.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Draws a line of text in the comic font, centred on `width` when `centred`; returns the height used.
int Label(cairo_t* cr, const std::string& text, double x, double y, double width, double size, bool centred) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Comic Neue Bold");
    // An absolute size is in device units, not points, so `size` means pixels whatever the font
    // resolution. Pango counts in 1/PANGO_SCALE units, hence the factor here and on the width.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // Wrapping and centring both work against this width; without it the text would stay on one
    // line and have nothing to be centred in.
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    // Measured after wrapping, so the returned height covers all the lines the text took.
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_set_source_rgb(cr, 0.12, 0.14, 0.3);
    // Pango places the layout's top left corner here, not the text baseline.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    return h;
}

// Returns 2, so bad arguments can be told from a failed write, which exits with 1.
int Usage() {
    std::fputs("usage: contact-sheet OUT.png TITLE [--note TEXT]... SHOT.png...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const fs::path out = argv[1];
    const std::string title = argv[2];
    std::vector<std::string> notes;
    std::vector<fs::path> shots;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--note") {
            // Steps onto the note's text, so the loop doesn't take it for a screenshot; a trailing
            // `--note` with no text ends in usage.
            if (++i >= argc)
                return Usage();
            notes.emplace_back(argv[i]);
        } else {
            shots.emplace_back(arg);
        }
    }

    // Runs parallel to `shots`: an unreadable file leaves a null entry, so index i means the same
    // shot in both.
    std::vector<cairo_surface_t*> pictures;
    for (const fs::path& shot : shots) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png(shot.c_str());
        // Cairo reports failure through an error surface rather than null, so the status has to be
        // checked.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contact-sheet: cannot read %s\n", shot.c_str());
            cairo_surface_destroy(picture);
            picture = nullptr;
        }
        pictures.push_back(picture);
    }

    // Cells of 480 pixels across, as tall as the first picture's aspect asks.
    const double cellW = 480, pad = 18, labelH = 34, top = 80, noteSize = 22;
    // Used when no picture could be read, which gives cells of 480 by 360.
    double aspect = 0.75;
    for (cairo_surface_t* p : pictures)
        if (p) {
            aspect = double(cairo_image_surface_get_height(p)) / cairo_image_surface_get_width(p);
            break;
        }
    const double cellH = std::round(cellW * aspect);
    const int count = static_cast<int>(shots.size());
    // At least one column, even with no shots, keeps the division below from dividing by zero.
    // Seven shots give 5 columns and (7 + 4) / 5 = 2 rows.
    const int columns = std::max(1, std::min(5, count));
    const int rows = (count + columns - 1) / columns;
    const int width = static_cast<int>(pad + columns * (cellW + pad));
    const double notesTop = top + rows * (cellH + labelH + pad) + pad;
    const int height = static_cast<int>(notesTop + notes.size() * (noteSize * 1.6) + pad * 2);

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.95, 0.94, 0.9);
    cairo_paint(cr);
    Label(cr, title, 0, 20, width, 32, true);
    for (int i = 0; i < count; ++i) {
        // Fills row by row: with 5 columns, shot 6 lands in column 1 of row 1, at x = 18 + 498 =
        // 516.
        const double x = pad + (i % columns) * (cellW + pad);
        const double y = top + (i / columns) * (cellH + labelH + pad);
        cairo_save(cr);
        cairo_rectangle(cr, x, y, cellW, cellH);
        if (cairo_surface_t* p = pictures[size_t(i)]) {
            cairo_clip_preserve(cr);
            // Scales by width alone, so proportions are kept: a 1920 pixel wide shot is drawn at
            // 0.25.
            const double scale = cellW / cairo_image_surface_get_width(p);
            cairo_translate(cr, x, y);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, p, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
        } else {
            cairo_set_source_rgb(cr, 0.85, 0.3, 0.3);
            cairo_fill(cr);
        }
        // Drops the translation and scale, so the label is placed in sheet coordinates again.
        cairo_restore(cr);
        Label(cr, shots[size_t(i)].stem().string(), x, y + cellH + 4, cellW, 20, true);
    }
    double y = notesTop;
    // Moves down by the measured height, so a wrapped note pushes the next one further.
    for (const std::string& note : notes)
        y += Label(cr, note, pad, y, width - 2 * pad, noteSize, false) + noteSize * 0.4;
    cairo_destroy(cr);
    // The status is held until the surfaces are released, so both outcomes share the same cleanup.
    const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    for (cairo_surface_t* p : pictures)
        if (p)
            cairo_surface_destroy(p);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", out.c_str(), cairo_status_to_string(status));
        return 1;
    }
    std::printf("%s: %d screenshots, %zu notes\n", out.c_str(), count, notes.size());
    return 0;
}
