/*
 * Draws a comic's pages into a PDF held in memory and reports the panels that print without a
 * photo. Build first gathers the pages, then has Sides plan which page goes where on each sheet
 * side, and finally draws side by side, with Fit placing each page in its slot. Cairo hands the
 * bytes to Append as it produces them, and the result is complete only once the surface is
 * finished.
 */
#include "printing/ComicPdf.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/graphics/Painter.h"
#include "platform/graphics/VectorTarget.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/PageRenderer.h"
#include "printing/BookletOrder.h"

namespace {

// cairo's stream callback: the document's bytes go into a vector.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    // The closure is the result's byte vector, which must stay in place until the surface is
    // finished. Cairo may call this many times, so each piece is added at the end.
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The largest rectangle of the page's proportions centred in `slot` less `margin` on every side.
engine::Rect Fit(engine::Rect slot, float margin, engine::Vector2 page) {
    // A 1000 by 1500 page in a 595 by 842 slot with margin 36 has 523 by 770 to fill; the height
    // limits the scale to about 0.513, giving roughly 513 by 770 at x 41, y 36.
    const float w = slot.width - 2 * margin, h = slot.height - 2 * margin;
    // With no room or no page size the result is an empty rectangle at the slot's centre, which
    // also avoids dividing by zero.
    if (w <= 0 || h <= 0 || page.x <= 0 || page.y <= 0)
        return {slot.center().x, slot.center().y, 0, 0};
    const float scale = std::min(w / page.x, h / page.y);
    const float fw = page.x * scale, fh = page.y * scale;
    return {slot.x + (slot.width - fw) * 0.5f, slot.y + (slot.height - fh) * 0.5f, fw, fh};
}

// One side of a sheet: the pages on it and where they go (a page index of -1 leaves its place blank).
struct SheetSide {
    int width = 0, height = 0;  // points
    std::vector<std::pair<int, engine::Rect>> pages;
};

std::vector<SheetSide> Sides(const PrintSettings& settings, int pageCount) {
    // Rounded to whole points: A4 becomes 595 by 842, so a booklet side is 842 by 595 with halves
    // 421 wide.
    const int paperW = static_cast<int>(std::lround(PrintSettings::PaperWidth(settings.paper)));
    const int paperH = static_cast<int>(std::lround(PrintSettings::PaperHeight(settings.paper)));
    std::vector<SheetSide> sides;
    if (settings.layout == EPrintLayout::Pages) {
        for (int i = 0; i < pageCount; ++i)
            sides.push_back({paperW, paperH, {{i, {0, 0, float(paperW), float(paperH)}}}});
        return sides;
    }
    // Landscape: the paper's height across, each half a page.
    const float half = float(paperH) * 0.5f;
    // Five pages fill up to eight and give four sides: blank and 0, 1 and blank, blank and 2, 3
    // and 4.
    for (const BookletOrder::Side& side : BookletOrder::Sides(pageCount)) {
        sides.push_back(
            {paperH, paperW, {{side.left, {0, 0, half, float(paperW)}}, {side.right, {half, 0, half, float(paperW)}}}});
    }
    return sides;
}

}  // namespace

ComicPdf::Result ComicPdf::Build(ComicBook& book, const PrintSettings& settings, const std::string& title) {
    Result result;
    book.GetPages();
    std::vector<ComicPage*> pages;
    // Empty references are dropped, so the page numbers used from here on count the pages that are
    // present.
    for (const auto& page : book.comicBookPages) {
        if (page)
            pages.push_back(page.get());
    }
    // Must come before the surface is created, which reads sides[0].
    if (pages.empty()) {
        result.error = "the comic has no pages";
        return result;
    }
    for (size_t p = 0; p < pages.size(); ++p) {
        for (size_t i = 0; i < pages[p]->panelList.size(); ++i) {
            const ComicPanel* panel = pages[p]->panelList[i].get();
            if (!panel || panel->hasPhoto)
                continue;
            // Data that claims a photo while the panel shows none means the photo could not be
            // decoded; without such data the panel is simply empty.
            const bool damaged = panel->data && panel->data->HasPhoto();
            result.blankPanels.push_back({int(p), int(i), damaged});
        }
    }

    const std::vector<SheetSide> sides = Sides(settings, int(pages.size()));
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(Append, &result.bytes, sides[0].width, sides[0].height);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Quillmoor Comic Maker");
    {
        // The target has its own block so that it is gone before the surface is finished; its
        // photo counts are read while it still exists.
        graphics::VectorTarget target(pdf);
        for (const SheetSide& side : sides) {
            // Cairo wants the size set before anything is drawn on the current page.
            cairo_pdf_surface_set_size(pdf, side.width, side.height);
            {
                // The painter's block ends before cairo_surface_show_page closes this side and
                // starts the next.
                graphics::Painter painter(target, side.width, side.height);
                for (const auto& [index, slot] : side.pages) {
                    // A blank place draws nothing, but its side still becomes a page of the
                    // document, which keeps the folding order right.
                    if (index < 0)
                        continue;
                    ComicPage& page = *pages[size_t(index)];
                    const engine::Rect r = static_cast<ui::RectTransform*>(page.transform())->rect();
                    const float margin = float(settings.layout == EPrintLayout::Pages ? kPagesMargin : kBookletMargin);
                    PageRenderer::Stage stage(page, r.width, r.height);
                    stage.Draw(painter, Fit(slot, margin, {r.width, r.height}));
                }
            }
            cairo_surface_show_page(pdf);
        }
        result.photoCount = target.photoCount();
        result.photoBytes = target.photoBytes();
    }
    // Finishing writes out the rest of the document through Append, so neither the bytes nor the
    // status can be judged earlier. The status has to be read before the surface is destroyed.
    cairo_surface_finish(pdf);
    const cairo_status_t status = cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    if (status != CAIRO_STATUS_SUCCESS) {
        // Part of a document may have arrived already; it is dropped because empty bytes are how
        // the caller recognises failure.
        result.bytes.clear();
        result.error = std::string("cairo could not write the PDF (") + cairo_status_to_string(status) + ")";
        return result;
    }
    // Counts sides, not sheets of paper: a five-page booklet gives 4.
    result.sheetCount = int(sides.size());
    return result;
}

std::string ComicPdf::Describe(const BlankPanel& panel) {
    // The cover is page 0, so the page number needs no shift, while panels do: page 2 with panel 2
    // reads "page 2, panel 3".
    const std::string where = panel.page == 0 ? "the cover" : "page " + std::to_string(panel.page);
    return where + ", panel " + std::to_string(panel.panel + 1);
}
