// comic-tool sheet KIND OUT.png [CONTENT_DIR]: a contact sheet of one catalogue, to review content by looking.
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "comic/ContentCatalogues.h"
#include "platform/engine/Application.h"
#include "unlocks/UnlockCatalogue.h"

namespace {

namespace fs = std::filesystem;

// An opaque colour with channels from 0 to 1, the range cairo takes.
struct Rgb {
    double r, g, b;
};

void SetColor(cairo_t* cr, const engine::Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Text in the comic font, wrapped to `width` and centred on it; returns the height used.
double Text(cairo_t* cr, const std::string& text, double x, double y, double width, double size, bool bold = false,
            Rgb color = {0.1, 0.1, 0.1}, PangoAlignment align = PANGO_ALIGN_CENTER) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Comic Neue Bold" : "Comic Neue");
    // Pango counts in units of 1/PANGO_SCALE, and an absolute size is not in points, so a size of
    // 15 means 15 pixels whatever the font resolution.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // Alignment works inside this width, so x is the left edge of the text box even for centred
    // text.
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // A word longer than the line is broken between characters instead of running out of the box.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    // The height covers all the wrapped lines, which lets callers put the next text below, or size
    // a bubble to fit.
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_set_source_rgb(cr, color.r, color.g, color.b);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    return h;
}

// Draws an SVG file fitted into the box, keeping its aspect; a crossed box when it is missing.
void Svg(cairo_t* cr, const fs::path& file, double x, double y, double w, double h) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        if (error)
            g_error_free(error);
        // A file that fails to load leaves a red cross in its box and the sheet goes on, so one
        // bad picture shows up without hiding the other entries.
        cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
        cairo_set_line_width(cr, 3);
        cairo_rectangle(cr, x + 4, y + 4, w - 8, h - 8);
        cairo_move_to(cr, x + 4, y + 4);
        cairo_line_to(cr, x + w - 4, y + h - 4);
        cairo_move_to(cr, x + w - 4, y + 4);
        cairo_line_to(cr, x + 4, y + h - 4);
        cairo_stroke(cr);
        return;
    }
    RsvgRectangle viewport{x, y, w, h};
    // The clip must be undone by the matching restore, or everything drawn later on this context
    // would be cut to this box.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error) && error)
        g_error_free(error);
    cairo_restore(cr);
    g_object_unref(handle);
}

// Only adds the outline to the path; the caller fills or strokes it. The radius should be at most
// half the shorter side, or the corner arcs overlap.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // first arc. The straight sides come from cairo joining each arc to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A grid sheet: `count` cells of `cellW` x `cellH`, a title on top, `draw` fills cell i.
int GridSheet(const fs::path& out, const std::string& title, int count, int columns, double cellW, double cellH,
              const std::function<void(cairo_t*, int, double, double)>& draw) {
    // Rounds up so that a part-filled last row gets its space: 9 entries in 8 columns make (9 + 7)
    // / 8 = 2 rows. No entries make no rows, and the sheet is just its title.
    const int rows = (count + columns - 1) / columns;
    const double top = 70, pad = 16;
    // Each column brings its own gap on the right and the first pad is the left margin: 8 columns
    // of 170 give 16 + 8 * 186 = 1504 pixels.
    const int width = static_cast<int>(pad + columns * (cellW + pad));
    const int height = static_cast<int>(top + rows * (cellH + pad) + pad);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.96, 0.95, 0.92);
    cairo_paint(cr);
    Text(cr, title, 0, 18, width, 30, true, {0.15, 0.2, 0.45});
    for (int i = 0; i < count; ++i) {
        // Cells run left to right, then down. Entry 9 of 8 columns of 170 x 200 cells is in column
        // 1 of row 1, at x = 16 + 186 = 202 and y = 70 + 216 = 286.
        double x = pad + (i % columns) * (cellW + pad), y = top + (i / columns) * (cellH + pad);
        // Keeps the colours, line widths and clips set by one cell from reaching the next. The
        // cell is not a clip: draw must stay inside it by its own offsets.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        RoundRect(cr, x, y, cellW, cellH, 14);
        cairo_fill(cr);
        draw(cr, i, x, y);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Cairo keeps an error in the surface and returns it here, so a picture too large to create is
    // reported by this test as well as a failed write.
    cairo_status_t status = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "comic-tool sheet: cannot write %s: %s\n", out.c_str(), cairo_status_to_string(status));
        return 1;
    }
    std::printf("%s: %d entries\n", out.c_str(), count);
    return 0;
}

// Traces a layout panel's outline inside a page box (page y up, box y down).
void PanelPath(cairo_t* cr, const ComicLayoutPanel& p, double x, double y, double w, double h) {
    auto pts = p.Outline();
    for (size_t i = 0; i < pts.size(); ++i) {
        // Outline points are fractions of the page, measured from its bottom left. In a box at y =
        // 12 with a height of 240, a point at 0.25 lands at 12 + 0.75 * 240 = 192.
        double px = x + pts[i].x * w, py = y + (1 - pts[i].y) * h;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

// Draws the page as a white sheet with its panels in list order, so a later panel covers an
// earlier one where they overlap. The numbers are left out where stickers and bubbles will be
// drawn on top.
void PageDiagram(cairo_t* cr, const ComicLayout& layout, double x, double y, double w, double h, bool numbers) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    // The preserving fill keeps the path for the stroke that follows; the stroke then clears it,
    // so the next outline starts afresh.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (size_t i = 0; i < layout.panels.size(); ++i) {
        const auto& p = layout.panels[i];
        PanelPath(cr, p, x, y, w, h);
        cairo_set_source_rgb(cr, 0.80, 0.90, 0.98);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.2);
        // The line grows with the page but never gets thinner than 1.5: a width of 180 gives about
        // 1.64, and widths below 165 give 1.5.
        cairo_set_line_width(cr, std::max(1.5, w / 110));
        cairo_stroke(cr);
        if (numbers) {
            auto c = p.rect.center();
            // The text box is 40 wide and starts 20 left of the centre, and is raised by about
            // half the letter size. A page 180 wide gets numbers of size 20, raised by 11.25.
            // Numbers count from 1, the list from 0.
            Text(cr, std::to_string(i + 1), x + c.x * w - 20, y + (1 - c.y) * h - w / 16, 40, w / 9, true,
                 {0.3, 0.4, 0.6});
        }
    }
}

// Brightness-weighted readable text colour on `bg`.
Rgb Contrast(const engine::Color& bg) {
    // The weights add up to 1, so white gives 1. Yellow (1, 1, 0) gives 0.886 and gets dark text;
    // pure red gives 0.299 and gets white. Alpha is not considered.
    double l = 0.299 * bg.r + 0.587 * bg.g + 0.114 * bg.b;
    return l > 0.6 ? Rgb{0.1, 0.1, 0.1} : Rgb{1, 1, 1};
}

// Applies a filter's values to an ARGB image, approximating the panel shader: multiply by the colour and the
// vertical gradient, add the added colour, darken the corners by the vignette.
void ApplyFilter(cairo_surface_t* s, const PanelFilter& f) {
    // Cairo must finish pending drawing before the bytes are touched directly, and be told by
    // mark_dirty afterwards that they changed.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // A row may be longer in memory than its pixels need, so rows are stepped by the stride and
    // not by w * 4.
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        double v = 1.0 - static_cast<double>(y) / (h - 1);  // 0 at the bottom
        // The gradient is 0 up to gradientOffset and rises to 1 at the top row. With an offset of
        // 0.5, a row at v = 0.75 gets 0.5, which a power of 2 then lowers to 0.25.
        double t = std::clamp((v - f.gradientOffset) / (1.0 - f.gradientOffset), 0.0, 1.0);
        t = std::pow(t, f.gradientPower);
        for (int x = 0; x < w; ++x) {
            unsigned char* px = data + y * stride + x * 4;
            double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            // The distance from the centre is taken in fractions of width and height, so the
            // vignette is an ellipse on a wide picture. 0.7071 is the distance to a corner, which
            // makes d about 1 there and about 0.71 at the middle of an edge.
            double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 0.7071);
            // With a strength of 0.5 and a power of 2, a corner keeps half its brightness and the
            // middle of an edge about three quarters.
            double vig = 1.0 - f.vignetteStregth * std::pow(d, f.vignettePower);
            const float mult[3] = {f.colorMultiply.r, f.colorMultiply.g, f.colorMultiply.b};
            const float grad[3] = {f.colorMultiplyGradient.r, f.colorMultiplyGradient.g, f.colorMultiplyGradient.b};
            const float add[3] = {f.colorAdd.r, f.colorAdd.g, f.colorAdd.b};
            for (int ch = 0; ch < 3; ++ch) {
                // Channels are counted red, green, blue, so red (0) is byte 2 and blue (2) is byte
                // 0. Byte 3, the alpha, is left as it is.
                int idx = 2 - ch;  // BGRA in memory
                double c = px[idx] / 255.0;
                // Blends from no change at t = 0 to the full gradient colour at t = 1: a channel
                // of 0.5 at t = 0.5 multiplies by 0.75.
                double g = 1.0 + (grad[ch] - 1.0) * t;
                // The vignette comes last, so it darkens the added colour too.
                c = (c * mult[ch] * g + add[ch]) * vig;
                // The clamp must come before the cast, since added colour can push a channel past
                // 1; the 0.5 rounds to the nearest step, so 0.5 is stored as 128.
                px[idx] = static_cast<unsigned char>(std::clamp(c, 0.0, 1.0) * 255 + 0.5);
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

int SheetStickers(const fs::path& content, const fs::path& out) {
    auto lib = ContentCatalogues::ReadStickers(CatalogueFile::Load(content / "catalogues" / "stickers.json"));
    return GridSheet(out, "Stickers", static_cast<int>(lib.list.size()), 8, 170, 200,
                     [&](cairo_t* cr, int i, double x, double y) {
                         // The number printed under the picture is the place in this list, the
                         // same index by which SheetStories looks up a sticker.
                         const Sticker& s = lib.list[static_cast<size_t>(i)];
                         Svg(cr, content / s.m_StickerImage, x + 15, y + 10, 140, 140);
                         Text(cr, std::to_string(i) + " " + s.m_Name, x + 5, y + 158, 160, 15, true);
                     });
}

int SheetToys(const fs::path& content, const fs::path& out) {
    auto units = UnlockCatalogue::Load(content);
    // The cells follow the enum and not the loaded units, so the sheet has one for each value the
    // enum lists.
    const auto& keys = engine::Enum<EUnlocks>::Values();
    return GridSheet(
        out, "Toys", static_cast<int>(keys.size()), 7, 200, 260, [&](cairo_t* cr, int i, double x, double y) {
            const Unlockable& u = (*units)[keys[static_cast<size_t>(i)]];
            // The toy's own picture is preferred and its block icon stands in; when both names are
            // empty, a note takes the place of the picture.
            std::string picture = !u.UI_ToyUnlockable.empty() ? u.UI_ToyUnlockable : u.UI_BlockIcon;
            if (!picture.empty())
                Svg(cr, content / picture, x + 20, y + 10, 160, 160);
            else
                Text(cr, "(no picture)", x, y + 80, 200, 14, false, {0.5, 0.5, 0.5});
            // The height of the name moves the two lines below it down, so a name wrapped onto a
            // second line does not run into them.
            double h =
                Text(cr, u.toyName.empty() ? engine::Enum<EUnlocks>::Name(keys[static_cast<size_t>(i)]) : u.toyName,
                     x + 5, y + 176, 190, 16, true);
            // The enum name is shown here even when the toy has a name of its own, so an entry can
            // be traced back to its key. A negative emblemIndex is shown as having no marker.
            std::string sub = engine::Enum<EUnlocks>::Name(keys[static_cast<size_t>(i)]) +
                              (u.emblemIndex >= 0 ? "  marker " + std::to_string(u.emblemIndex) : "  no marker");
            Text(cr, sub, x + 5, y + 180 + h, 190, 12, false, {0.45, 0.45, 0.45});
            Text(cr, u.dateText, x + 5, y + 196 + h, 190, 12, false, {0.45, 0.45, 0.45});
        });
}

int SheetColors(const fs::path& content, const fs::path& out) {
    auto lists = ContentCatalogues::ReadColors(CatalogueFile::Load(content / "catalogues" / "colors.json"));
    return GridSheet(out, "Colour sets", static_cast<int>(lists.keys.size()), 8, 180, 270,
                     [&](cairo_t* cr, int i, double x, double y) {
                         // Keys and values are parallel lists: the same index gives a set and the
                         // enum value it belongs to.
                         const ColorSet& c = lists.values[static_cast<size_t>(i)];
                         // A small cover: main colour frame, white picture, secondary subtitle band with the title.
                         SetColor(cr, c.mainColor);
                         RoundRect(cr, x + 15, y + 10, 150, 200, 10);
                         cairo_fill(cr);
                         cairo_set_source_rgb(cr, 0.93, 0.95, 0.97);
                         cairo_rectangle(cr, x + 27, y + 60, 126, 138);
                         cairo_fill(cr);
                         SetColor(cr, c.secondaryColor);
                         RoundRect(cr, x + 25, y + 18, 130, 34, 8);
                         cairo_fill(cr);
                         Text(cr, "My Comic", x + 25, y + 24, 130, 17, true, Contrast(c.secondaryColor));
                         Text(cr, engine::Enum<EColors>::Name(lists.keys[static_cast<size_t>(i)]) + " " + c.name, x + 5,
                              y + 218, 170, 14, true);
                     });
}

int SheetFilters(const fs::path& content, const fs::path& out) {
    auto lists = ContentCatalogues::ReadFilters(CatalogueFile::Load(content / "catalogues" / "filters.json"));
    const double w = 320, h = 180;  // the stock backgrounds are 16:9
    return GridSheet(out, "Filters", static_cast<int>(lists.keys.size()), 3, w + 20, h + 60,
                     [&](cairo_t* cr, int i, double x, double y) {
                         const PanelFilter& f = lists.values[static_cast<size_t>(i)];
                         // The sample is drawn on a surface of its own because ApplyFilter changes
                         // every pixel of the surface it gets; on the sheet itself it would tint
                         // the title and the other cells.
                         cairo_surface_t* pic =
                             cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
                         cairo_t* pc = cairo_create(pic);
                         Svg(pc, content / "art" / "backgrounds" / "StockBackgroundA.svg", 0, 0, w, h);
                         Svg(pc, content / "art" / "toys" / "UnlockName0.svg", w * 0.3, h * 0.25, w * 0.4, h * 0.7);
                         cairo_destroy(pc);
                         ApplyFilter(pic, f);
                         // The offset puts the sample's top left corner 10 pixels inside the cell.
                         // Outside its edges the source is transparent, so the paint leaves the
                         // rest of the sheet alone.
                         cairo_set_source_surface(cr, pic, x + 10, y + 10);
                         cairo_paint(cr);
                         cairo_surface_destroy(pic);
                         // The overlay goes on after the filter, so its own colours are not
                         // filtered.
                         if (!f.overlayTemplate.empty())
                             Svg(cr, content / f.overlayTemplate, x + 10, y + 10, w, h);
                         Text(cr,
                              engine::Enum<EFilter>::Name(lists.keys[static_cast<size_t>(i)]) +
                                  (f.overlayTemplate.empty() ? "" : " + overlay"),
                              x, y + h + 20, w + 20, 16, true);
                     });
}

int SheetLayouts(const fs::path& content, const fs::path& out) {
    auto lists = ContentCatalogues::ReadLayouts(CatalogueFile::Load(content / "catalogues" / "layouts.json"));
    return GridSheet(out, "Page layouts", static_cast<int>(lists.keys.size()), 5, 220, 330,
                     [&](cairo_t* cr, int i, double x, double y) {
                         const ComicLayout& l = lists.values[static_cast<size_t>(i)];
                         PageDiagram(cr, l, x + 20, y + 12, 180, 240, true);
                         char sub[64];
                         // The count comes from the layout's panelCount field while the diagram
                         // numbers the panels themselves, so a mismatch between the two can be
                         // seen. snprintf cuts the line to fit the buffer.
                         std::snprintf(sub, sizeof sub, "%d panels, %.1f s%s", l.panelCount, l.duration,
                                       l.active ? "" : ", hidden");
                         Text(cr, engine::Enum<EComicLayouts>::Name(lists.keys[static_cast<size_t>(i)]) + " " + l.name,
                              x + 5, y + 260, 210, 15, true);
                         Text(cr, sub, x + 5, y + 282, 210, 12, false, {0.45, 0.45, 0.45});
                     });
}

int SheetBackgrounds(const fs::path& content, const fs::path& out) {
    auto lists = ContentCatalogues::ReadChromaBackgrounds(
        CatalogueFile::Load(content / "catalogues" / "chromabackgrounds.json"));
    return GridSheet(out, "Green-screen backgrounds", static_cast<int>(lists.keys.size()), 3, 420, 360,
                     [&](cairo_t* cr, int i, double x, double y) {
                         const ChromaBackground& b = lists.values[static_cast<size_t>(i)];
                         // A 16:9 picture fills the 400 pixels of width and takes 225 of the 300
                         // in height.
                         Svg(cr, content / b.image, x + 10, y + 10, 400, 300);
                         Text(cr, engine::Enum<EChromaBackgrounds>::Name(lists.keys[static_cast<size_t>(i)]), x,
                              y + 320, 420, 16, true);
                     });
}

int SheetStories(const fs::path& content, const fs::path& out) {
    ContentCatalogues c = ContentCatalogues::Load(content);
    const auto& keys = engine::Enum<EPremadeStory>::Values();
    // A cell holds three pages side by side with gaps of 12: 3 * 222 + 12 = 678 wide. The extra 70
    // in height is for the heading above and a margin below.
    const double pw = 210, ph = 280;
    return GridSheet(
        out, "Story starters", static_cast<int>(keys.size()), 2, 3 * (pw + 12) + 12, ph + 70,
        [&](cairo_t* cr, int i, double x, double y) {
            const StoryStarter& s = c.storyStarters.at(keys[static_cast<size_t>(i)]);
            const PremadeStoryData& data = (*c.stories)[keys[static_cast<size_t>(i)]];
            const ColorSet& colors = (*c.colors)[data.colorSet];
            Text(cr, std::to_string(i) + "  " + s.title + "   (" + engine::Enum<EComicMusic>::Name(s.music) + ")",
                 x + 10, y + 8, 3 * (pw + 12), 17, true, {0.1, 0.1, 0.1}, PANGO_ALIGN_LEFT);
            // Only the first three pages are drawn, which is what the cell has room for; a shorter
            // story leaves the rest empty.
            for (size_t p = 0; p < s.pages.size() && p < 3; ++p) {
                const ComicLayout& layout = (*c.layouts)[s.pages[p].layout];
                double px = x + 12 + p * (pw + 12), py = y + 38;
                // A cover is drawn here in the story's own colours, with a title band and panels
                // without outlines; other pages use the plain diagram.
                if (s.pages[p].layout == EComicLayouts::Cover) {
                    SetColor(cr, colors.mainColor);
                    cairo_rectangle(cr, px, py, pw, ph);
                    cairo_fill(cr);
                    SetColor(cr, colors.secondaryColor);
                    RoundRect(cr, px + 12, py + 12, pw - 24, ph * 0.16, 8);
                    cairo_fill(cr);
                    Text(cr, s.title, px + 14, py + 16, pw - 28, 14, true, Contrast(colors.secondaryColor));
                    ComicLayout inner = layout;
                    cairo_save(cr);
                    for (const auto& panel : inner.panels) {
                        PanelPath(cr, panel, px, py, pw, ph);
                        cairo_set_source_rgb(cr, 0.86, 0.92, 0.97);
                        cairo_fill(cr);
                    }
                    cairo_restore(cr);
                } else {
                    PageDiagram(cr, layout, px, py, pw, ph, false);
                }
                // Stops at the shorter of the two lists, so panels that the story has beyond its
                // layout, or the layout beyond its story, are passed over.
                for (size_t k = 0; k < s.pages[p].panels.size() && k < layout.panels.size(); ++k) {
                    const auto& panel = s.pages[p].panels[k];
                    const engine::Rect r = layout.panels[k].rect;
                    // Turns a position inside the panel, measured from its bottom left, into sheet
                    // pixels. In a panel covering the upper half of the page (y 0.5, height 0.5),
                    // the middle (0.5, 0.5) is at 0.75 of the page height, so 0.25 * 280 = 70
                    // below py.
                    auto at = [&](engine::Vector2 v) {
                        return std::pair<double, double>{px + (r.x + v.x * r.width) * pw,
                                                         py + (1 - (r.y + v.y * r.height)) * ph};
                    };
                    for (const auto& st : panel.stickers) {
                        auto [sx, sy] = at(st.position);
                        // The size follows the square root of the panel's area: at scale 1 a
                        // full-page panel gives 96 pixels and a half-page one about 68.
                        double size = 60 * st.scale * std::sqrt(r.width * r.height) * 1.6;
                        // The enum's number is used as an index, so the sticker list must keep the
                        // order of the enum.
                        Svg(cr,
                            content / (*c.stickers).list[static_cast<size_t>(engine::ToInt(st.sticker))].m_StickerImage,
                            sx - size / 2, sy - size / 2, size, size);
                    }
                    // Bubbles come after the panel's stickers so that their words lie on top.
                    for (const auto& b : panel.bubbles) {
                        auto [bx, by] = at(b.position);
                        // A bubble takes 80% of the panel's width up to 120 pixels: a full-width
                        // panel would give 168 and gets 120, a half-width one gets 84.
                        double bw = std::min(r.width * pw * 0.8, 120.0);
                        // Text is drawn far off the sheet just to learn its height. Width and size
                        // must match the real call below, or the bubble will not fit its words.
                        double th = Text(cr, b.text, -10000, -10000, bw - 8, 9);
                        double bh = th + 8;
                        // Keeps the bubble 2 pixels inside the panel's sides. std::clamp needs its
                        // low bound not above the high one, which holds for panels at least 20
                        // pixels wide.
                        double left = std::clamp(bx - bw / 2, px + r.x * pw + 2, px + (r.x + r.width) * pw - bw - 2);
                        double topY = by - bh / 2;
                        if (b.type == 2) {
                            SetColor(cr, colors.secondaryColor);
                            cairo_rectangle(cr, left, topY, bw, bh);
                        } else {
                            cairo_set_source_rgb(cr, 1, 1, 1);
                            // Type 1 gets fully rounded ends and other types small corners, while
                            // type 2 above is a square box in the secondary colour.
                            RoundRect(cr, left, topY, bw, bh, b.type == 1 ? bh / 2 : 6);
                        }
                        cairo_fill_preserve(cr);
                        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
                        cairo_set_line_width(cr, 1);
                        cairo_stroke(cr);
                        Text(cr, b.text, left + 4, topY + 4, bw - 8, 9, false,
                             b.type == 2 ? Contrast(colors.secondaryColor) : Rgb{0.1, 0.1, 0.1});
                    }
                }
            }
        });
}

// Filled by the parser before RunSheet runs; an empty content path means that no folder was given.
struct {
    std::string kind, out;
    fs::path content;
} args;

// One table serves both the check of KIND and the choice of the function, so a new sheet needs
// just an entry here.
const std::map<std::string, int (*)(const fs::path&, const fs::path&)>& Kinds() {
    static const std::map<std::string, int (*)(const fs::path&, const fs::path&)> kinds = {
        {"stickers", &SheetStickers}, {"toys", &SheetToys},       {"colors", &SheetColors},
        {"filters", &SheetFilters},   {"layouts", &SheetLayouts}, {"backgrounds", &SheetBackgrounds},
        {"stories", &SheetStories}};
    return kinds;
}

int RunSheet() {
    OutputFile::Check(args.out);
    const fs::path content = args.content.empty() ? engine::Application::streamingAssetsPath() : args.content;
    // The lookup cannot fail for a parsed command, because KIND was checked against the keys of
    // this same map. The status returned by the drawing function becomes the command's own.
    return Kinds().at(args.kind)(content, args.out);
}

const bool registered = ToolCommand::Register(
    {"sheet", "draw every entry of a catalogue on one picture for review",
     [](CLI::App& c) {
         std::vector<std::string> kinds;
         for (const auto& [kind, draw] : Kinds())
             kinds.push_back(kind);
         c.add_option("KIND", args.kind, "the catalogue")->required()->check(CLI::IsMember(kinds));
         c.add_option("OUT.png", args.out, "the PNG file to write")->required()->check(CommandLine::NotEmpty());
         c.add_option("CONTENT_DIR", args.content, "the content folder (default: the installed one)")
             ->check(CommandLine::NotEmpty());
     },
     &RunSheet});

}  // namespace
