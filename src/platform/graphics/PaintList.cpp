/*
 * Records cairo drawing calls and replays them later, whole or limited to a window, on one thread
 * or in bands of rows on several. The recording methods go through Add, which stores the call or,
 * while mLive is set, draws it at once. EndItem closes a group of calls with a hash and its
 * bounds; ChangedSince compares those of two lists to find the rows to redraw, which Draw can take
 * as its window. Draw plays the full list for each band and leaves it to the clip to limit the
 * result. Reset sets the size that items are cropped to, so it comes before recording.
 */
#include "platform/graphics/PaintList.h"

#include <algorithm>
#include <unordered_map>

#include "platform/graphics/RasterWorkers.h"

namespace graphics {

namespace {

// Below this many pixels a drawing is not worth handing to other threads.
constexpr int64_t kBandedPixels = 96 * 1024;
// The fewest rows a band has.
constexpr int kBandRows = 32;

// Limits drawing to the union of the window's rectangles, on top of any clip already set; an empty
// window means no limit. The rectangles are target pixels, so the matrix is set aside and the
// device offset, which cairo adds again, is taken off: with an offset of 10, pixel 50 is given as
// 40. The matrix is put back, but a path under construction is lost.
void ClipTo(cairo_t* cr, std::span<const PixelRect> window, double offsetX, double offsetY) {
    if (window.empty())
        return;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (const PixelRect& r : window)
        cairo_rectangle(cr, r.x - offsetX, r.y - offsetY, r.width, r.height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &matrix);
}

// Rows [top, bottom) of the target, the spans a drawing is redrawn in.
struct Rows {
    int top, bottom;
};

// Joins spans that overlap or lie close, then the closest ones until at most `limit` remain.
void Merge(std::vector<Rows>& spans, size_t limit) {
    constexpr int kCloseRows = 16;
    // In order of their tops, each span need only be compared with the last merged one. [0, 10),
    // [20, 30) and [60, 70) become [0, 30) and [60, 70): 20 is within 10 + 16, but 60 is beyond 30
    // + 16.
    std::sort(spans.begin(), spans.end(), [](const Rows& a, const Rows& b) { return a.top < b.top; });
    std::vector<Rows> merged;
    for (const Rows& r : spans) {
        if (!merged.empty() && r.top <= merged.back().bottom + kCloseRows)
            merged.back().bottom = std::max(merged.back().bottom, r.bottom);
        else
            merged.push_back(r);
    }
    // Closes the smallest gap each time, which adds the fewest unchanged rows. `limit` must be at
    // least 1, as a single span has no neighbour to join. The spans are disjoint by now, so the
    // later one's bottom is the joined bottom.
    while (merged.size() > limit) {
        size_t closest = 0;
        for (size_t i = 1; i + 1 < merged.size(); ++i)
            if (merged[i + 1].top - merged[i].bottom < merged[closest + 1].top - merged[closest].bottom)
                closest = i;
        merged[closest].bottom = merged[closest + 1].bottom;
        merged.erase(merged.begin() + long(closest) + 1);
    }
    spans = std::move(merged);
}

}  // namespace

// Drops the calls, their pictures and the items together, so that no call is left pointing at a
// picture the list no longer holds.
void PaintList::Reset(int width, int height) {
    mWidth = width;
    mHeight = height;
    mCalls.clear();
    mSurfaces.clear();
    mItems.clear();
}

// A Call carries only a bare cairo pointer, so the list also holds the Surface that goes with it
// until Reset. In live mode the call is drawn immediately and nothing is stored.
void PaintList::Add(const Call& call, const Surface* picture) {
    if (mLive) {
        PlayCall(mLive, call, call.surface);
        return;
    }
    mCalls.push_back(call);
    if (picture)
        mSurfaces.push_back(*picture);
}

void PaintList::Save() {
    Add({Op::Save});
}
void PaintList::Restore() {
    Add({Op::Restore});
}
void PaintList::SetMatrix(const cairo_matrix_t& m) {
    // The six values are in the order cairo_matrix_init takes them when PlayCall rebuilds the
    // matrix.
    Add({Op::SetMatrix, 0, 0, nullptr, {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}});
}
void PaintList::IdentityMatrix() {
    Add({Op::IdentityMatrix});
}
void PaintList::Translate(double x, double y) {
    Add({Op::Translate, 0, 0, nullptr, {x, y}});
}
void PaintList::Scale(double x, double y) {
    Add({Op::Scale, 0, 0, nullptr, {x, y}});
}
void PaintList::NewPath() {
    Add({Op::NewPath});
}
void PaintList::Rectangle(double x, double y, double width, double height) {
    Add({Op::Rectangle, 0, 0, nullptr, {x, y, width, height}});
}
void PaintList::Arc(double xc, double yc, double radius, double angle1, double angle2) {
    Add({Op::Arc, 0, 0, nullptr, {xc, yc, radius, angle1, angle2}});
}
void PaintList::MoveTo(double x, double y) {
    Add({Op::MoveTo, 0, 0, nullptr, {x, y}});
}
void PaintList::LineTo(double x, double y) {
    Add({Op::LineTo, 0, 0, nullptr, {x, y}});
}
void PaintList::ClosePath() {
    Add({Op::ClosePath});
}
void PaintList::Clip() {
    Add({Op::Clip});
}
void PaintList::ResetClip() {
    Add({Op::ResetClip});
}
// As in cairo, this uses up the path, and so do Stroke and Clip: a shape to be both filled and
// outlined has to be recorded twice.
void PaintList::Fill() {
    Add({Op::Fill});
}
void PaintList::Stroke() {
    Add({Op::Stroke});
}
void PaintList::Paint() {
    Add({Op::Paint});
}
void PaintList::PaintWithAlpha(double alpha) {
    Add({Op::PaintWithAlpha, 0, 0, nullptr, {alpha}});
}
void PaintList::SetSourceRgba(double r, double g, double b, double a) {
    Add({Op::SetSourceRgba, 0, 0, nullptr, {r, g, b, a}});
}
void PaintList::SetSource(const Surface& picture, const cairo_matrix_t& m, cairo_extend_t extend,
                          cairo_filter_t filter) {
    // The two small fields carry extend and filter here; PlayCall casts them back to cairo's
    // enums.
    Add({Op::SetSource, uint8_t(extend), uint8_t(filter), picture.get(), {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}},
        &picture);
}
void PaintList::SetSourceSurface(const Surface& picture, double x, double y) {
    Add({Op::SetSourceSurface, 0, 0, picture.get(), {x, y}}, &picture);
}
void PaintList::MaskSurface(const Surface& mask, double x, double y) {
    Add({Op::MaskSurface, 0, 0, mask.get(), {x, y}}, &mask);
}
void PaintList::SetOperator(cairo_operator_t op) {
    Add({Op::SetOperator, uint8_t(op)});
}
void PaintList::SetAntialias(cairo_antialias_t antialias) {
    Add({Op::SetAntialias, uint8_t(antialias)});
}
// The width is in user units and is measured with the matrix in force at the stroke, not at this
// call.
void PaintList::SetLineWidth(double width) {
    Add({Op::SetLineWidth, 0, 0, nullptr, {width}});
}

// Folds in the item hashes in order, so the same items in another order generally give another
// value. Calls recorded after the last EndItem do not count.
uint64_t PaintList::hash() const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const Item& item : mItems)
        h = (h ^ item.hash) * 0x100000001b3ull;
    return h;
}

// ChangedSince relies on these two values alone: the hash has to differ whenever the item would
// draw something else, and the bounds have to cover every pixel it touches. Otherwise old pixels
// stay on the target.
void PaintList::EndItem(uint64_t hash, PixelRect bounds) {
    if (!mLive)
        mItems.push_back({hash, bounds.Intersect({0, 0, mWidth, mHeight})});
}

void PaintList::Append(const PaintList& other, size_t firstCall, size_t endCall) {
    for (size_t i = firstCall; i < endCall && i < other.mCalls.size(); ++i) {
        const Call& call = other.mCalls[i];
        if (call.surface) {
            // Adopt takes over a reference, so one is added for it first; the pictures then stay
            // alive here even if the other list is reset. Only calls are copied, not items, so the
            // caller still has to end an item for them.
            const Surface kept = Surface::Adopt(cairo_surface_reference(call.surface));
            Add(call, &kept);
        } else {
            Add(call);
        }
    }
}

// The picture comes as its own argument, not from the call, so that Play can put a thread's
// private view in its place.
void PaintList::PlayCall(cairo_t* cr, const Call& c, cairo_surface_t* picture) {
    const double* v = c.v;
    switch (c.op) {
        case Op::Save:
            cairo_save(cr);
            break;
        case Op::Restore:
            cairo_restore(cr);
            break;
        case Op::SetMatrix: {
            cairo_matrix_t m;
            cairo_matrix_init(&m, v[0], v[1], v[2], v[3], v[4], v[5]);
            cairo_set_matrix(cr, &m);
            break;
        }
        case Op::IdentityMatrix:
            cairo_identity_matrix(cr);
            break;
        case Op::Translate:
            cairo_translate(cr, v[0], v[1]);
            break;
        case Op::Scale:
            cairo_scale(cr, v[0], v[1]);
            break;
        case Op::NewPath:
            cairo_new_path(cr);
            break;
        case Op::Rectangle:
            cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
            break;
        case Op::Arc:
            cairo_arc(cr, v[0], v[1], v[2], v[3], v[4]);
            break;
        case Op::MoveTo:
            cairo_move_to(cr, v[0], v[1]);
            break;
        case Op::LineTo:
            cairo_line_to(cr, v[0], v[1]);
            break;
        case Op::ClosePath:
            cairo_close_path(cr);
            break;
        case Op::Clip:
            cairo_clip(cr);
            break;
        case Op::ResetClip:
            cairo_reset_clip(cr);
            break;
        case Op::Fill:
            cairo_fill(cr);
            break;
        case Op::Stroke:
            cairo_stroke(cr);
            break;
        case Op::Paint:
            cairo_paint(cr);
            break;
        case Op::PaintWithAlpha:
            cairo_paint_with_alpha(cr, v[0]);
            break;
        case Op::SetSourceRgba:
            cairo_set_source_rgba(cr, v[0], v[1], v[2], v[3]);
            break;
        case Op::SetSource: {
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
            cairo_matrix_t m;
            cairo_matrix_init(&m, v[0], v[1], v[2], v[3], v[4], v[5]);
            // A pattern matrix maps user space to the picture, the reverse of a drawing matrix: a
            // scale of 2 here shows the picture at half size.
            cairo_pattern_set_matrix(pattern, &m);
            cairo_pattern_set_extend(pattern, cairo_extend_t(c.a));
            cairo_pattern_set_filter(pattern, cairo_filter_t(c.b));
            cairo_set_source(cr, pattern);
            // The context holds its own reference to the pattern, so the one from creation is
            // given up here.
            cairo_pattern_destroy(pattern);
            break;
        }
        case Op::SetSourceSurface:
            cairo_set_source_surface(cr, picture, v[0], v[1]);
            break;
        case Op::MaskSurface:
            cairo_mask_surface(cr, picture, v[0], v[1]);
            break;
        case Op::SetOperator:
            cairo_set_operator(cr, cairo_operator_t(c.a));
            break;
        case Op::SetAntialias:
            cairo_set_antialias(cr, cairo_antialias_t(c.a));
            break;
        case Op::SetLineWidth:
            cairo_set_line_width(cr, v[0]);
            break;
    }
}

namespace {

// Surfaces of one player's own over shared pictures' pixels. Drawing from an image surface, cairo may take a
// reference on the surface's pixman image, whose count is not atomic: threads drawing the same picture must each
// draw it through a surface of their own. The pixels themselves are only read.
class OwnViews {
public:
    // The context may still have one of these views as its source when Play returns; cairo's own
    // reference keeps that view alive until the context lets go of it.
    ~OwnViews() {
        for (const auto& [shared, own] : mViews)
            cairo_surface_destroy(own);
    }
    cairo_surface_t* Of(cairo_surface_t* shared) {
        // Only image surfaces have pixels that can be wrapped; others, and null, are passed
        // through as they are.
        if (!shared || cairo_surface_get_type(shared) != CAIRO_SURFACE_TYPE_IMAGE)
            return shared;
        if (const auto it = mViews.find(shared); it != mViews.end())
            return it->second;
        cairo_surface_t* own = cairo_image_surface_create_for_data(
            cairo_image_surface_get_data(shared), cairo_image_surface_get_format(shared),
            cairo_image_surface_get_width(shared), cairo_image_surface_get_height(shared),
            cairo_image_surface_get_stride(shared));
        // A new surface starts with no offset and a scale of 1; without copying both, the picture
        // would be drawn in another place or size than through the shared surface.
        double x = 0, y = 0;
        cairo_surface_get_device_offset(shared, &x, &y);
        cairo_surface_set_device_offset(own, x, y);
        cairo_surface_get_device_scale(shared, &x, &y);
        cairo_surface_set_device_scale(own, x, y);
        mViews.emplace(shared, own);
        return own;
    }

private:
    std::unordered_map<cairo_surface_t*, cairo_surface_t*> mViews;
};

}  // namespace

void PaintList::Play(cairo_t* cr, std::span<const PixelRect> window, double offsetX, double offsetY,
                     bool ownViews) const {
    OwnViews views;
    ClipTo(cr, window, offsetX, offsetY);
    for (const Call& call : mCalls) {
        PlayCall(cr, call, ownViews ? views.Of(call.surface) : call.surface);
        // A recorded ResetClip lifts the window's clip along with the drawing's own, so the window
        // is set again at once; otherwise later calls would paint outside it.
        if (call.op == Op::ResetClip)
            ClipTo(cr, window, offsetX, offsetY);
    }
}

void PaintList::Draw(const Surface& target, std::span<const PixelRect> window) const {
    if (mCalls.empty() || !target)
        return;
    const PixelRect whole{0, 0, target.width(), target.height()};
    std::vector<PixelRect> rects;
    if (window.empty()) {
        rects.push_back(whole);
    } else {
        for (const PixelRect& r : window)
            if (const PixelRect inside = r.Intersect(whole); !inside.empty())
                rects.push_back(inside);
    }
    // The window lies wholly outside the target. Going on would pass an empty list of rectangles,
    // which Play takes as no limit.
    if (rects.empty())
        return;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target.get(), &offsetX, &offsetY);
    // The bounds start out crossed over, so the first rectangle sets both.
    int top = whole.bottom(), bottom = 0;
    int64_t area = 0;
    for (const PixelRect& r : rects) {
        top = std::min(top, r.y);
        bottom = std::max(bottom, r.bottom());
        area += r.area();
    }
    // More bands than threads, taken as threads come free, so that a band of busy rows does not hold the rest up.
    const int threads = RasterWorkers::threads();
    // With 8 threads and 400 rows to draw, this gives min(24, 400 / 32) = 12 bands. 300 x 300
    // pixels are below the threshold and stay on this thread, and fewer than 32 rows give 0, which
    // is handled as one band.
    int bands = area >= kBandedPixels && threads > 1 ? std::min(threads * 3, (bottom - top) / kBandRows) : 1;
    target.Flush();
    if (bands <= 1) {
        cairo_t* cr = cairo_create(target.get());
        // Without a window no clip is set at all. Only this thread is drawing, so the pictures are
        // used directly and not through views.
        Play(cr, window.empty() ? std::span<const PixelRect>() : std::span<const PixelRect>(rects), offsetX, offsetY);
        cairo_destroy(cr);
        target.MarkDirty();
        return;
    }
    // Each band draws through its own surface over the target's pixels, clipped to its rows.
    RasterWorkers::Run(bands, [&](int band) {
        // One band's end is computed just like the next one's start, so each row falls in exactly
        // one band: 100 rows in 3 bands give 0 to 33, 33 to 66 and 66 to 100.
        const int y0 = top + (bottom - top) * band / bands, y1 = top + (bottom - top) * (band + 1) / bands;
        std::vector<PixelRect> part;
        for (const PixelRect& r : rects)
            if (const PixelRect inside = r.Intersect({whole.x, y0, whole.width, y1 - y0}); !inside.empty())
                part.push_back(inside);
        // A band can fall in the gap between two rectangles. It must stop here, since Play would
        // take an empty window as leave to draw everywhere, over the other bands' rows.
        if (part.empty())
            return;
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32,
                                                target.width(), target.height(), target.stride());
        // The surface wraps the whole target and not just the band, so with the same offset the
        // recorded coordinates land on the same pixels.
        cairo_surface_set_device_offset(surface, offsetX, offsetY);
        cairo_t* cr = cairo_create(surface);
        Play(cr, part, offsetX, offsetY, true);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    });
    // The bands wrote to the pixels without going through the target's own surface, so cairo has
    // to be told that they changed.
    target.MarkDirty();
}

// Gives full-width rectangles from top to bottom, at most kMaxChangedRects of them. The result is
// empty when nothing visible changed; a caller must catch that case, because Draw reads an empty
// window as the whole target.
std::vector<PixelRect> PaintList::ChangedSince(const PaintList& previous) const {
    const PixelRect whole{0, 0, mWidth, mHeight};
    if (previous.mWidth != mWidth || previous.mHeight != mHeight || previous.mItems.empty())
        return {whole};
    const size_t n = mItems.size(), m = previous.mItems.size();
    size_t same = 0;
    // Equal items at the start and end are set aside and the middle counts as changed. From A B C
    // D to A X C D, `same` is 1 and `tail` is 2, leaving B and X.
    while (same < n && same < m && mItems[same].hash == previous.mItems[same].hash)
        ++same;
    size_t tail = 0;
    // The limits n - same and m - same keep an item from being counted in both runs, as could
    // happen with repeats: from A A to A, `same` is 1 and `tail` stays 0.
    while (tail < n - same && tail < m - same && mItems[n - 1 - tail].hash == previous.mItems[m - 1 - tail].hash)
        ++tail;
    // Whole rows: a clip's top and bottom cut antialiased edges exactly, its sides do not (cairo rounds where an
    // edge crosses one), so rows redrawn give exactly the pixels of the whole target drawn.
    std::vector<Rows> spans;
    auto add = [&](const std::vector<Item>& items, size_t end) {
        for (size_t i = same; i < end; ++i)
            if (!items[i].bounds.empty())
                spans.push_back({items[i].bounds.y, items[i].bounds.bottom()});
    };
    // The old items' rows are needed as well as the new ones', so that what was moved or removed
    // is painted over where it used to be.
    add(mItems, n - tail);
    add(previous.mItems, m - tail);
    Merge(spans, kMaxChangedRects);
    std::vector<PixelRect> rects;
    for (const Rows& r : spans)
        rects.push_back({0, r.top, mWidth, r.bottom - r.top});
    return rects;
}

}  // namespace graphics
