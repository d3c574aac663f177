#pragma once
// The cairo calls of a drawing, kept to be played later: on the whole target, on a window of it, or by several
// threads at once, each on a band of rows with a cairo surface and context of its own. A list only ever holds
// numbers and finished pictures (shared, never written while the list plays), so playing it reads nothing that
// another thread may change, and every band draws exactly the pixels the whole target would get there.
//
// The calls come in items, one per drawing request of a Painter, each with a hash of everything its pixels depend
// on and the bounds of the pixels it may touch; comparing two frames' items tells which parts of the target
// changed (ChangedSince), so that only those need drawing again and showing.
//
// A list made over a cairo context (a vector painter's page) keeps nothing: each call is made at once.
#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/PixelRect.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class PaintList {
public:
    // At most this many spans of rows describe what changed; more are merged.
    static constexpr size_t kMaxChangedRects = 8;

    // A list for a target of `width` x `height` pixels.
    explicit PaintList(int width = 0, int height = 0) : mWidth(width), mHeight(height) {}
    // A list that makes each call at once on `cr`.
    explicit PaintList(cairo_t* cr) : mLive(cr) {}
    PaintList(const PaintList&) = delete;
    PaintList& operator=(const PaintList&) = delete;

    // Empties the list for a target of that size (keeping its memory for the next frame).
    void Reset(int width, int height);
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The context of a list that makes its calls at once, else nullptr.
    cairo_t* live() const { return mLive; }
    bool empty() const { return mCalls.empty(); }
    size_t itemCount() const { return mItems.size(); }

    void Save();
    void Restore();
    void SetMatrix(const cairo_matrix_t& matrix);
    void IdentityMatrix();
    void Translate(double x, double y);
    void Scale(double x, double y);
    void NewPath();
    void Rectangle(double x, double y, double width, double height);
    void Arc(double xc, double yc, double radius, double angle1, double angle2);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void ClosePath();
    void Clip();
    // Drops the clip (a played window stays) and the current path.
    void ResetClip();
    void Fill();
    void Stroke();
    void Paint();
    void PaintWithAlpha(double alpha);
    void SetSourceRgba(double r, double g, double b, double a);
    // The picture as the source, through `patternMatrix` (user space to picture pixels).
    void SetSource(const Surface& picture, const cairo_matrix_t& patternMatrix, cairo_extend_t extend,
                   cairo_filter_t filter);
    void SetSourceSurface(const Surface& picture, double x, double y);
    void MaskSurface(const Surface& mask, double x, double y);
    void SetOperator(cairo_operator_t op);
    void SetAntialias(cairo_antialias_t antialias);
    void SetLineWidth(double width);

    // Closes an item: the calls since the last one, named by `hash`, touching pixels only inside `bounds`.
    void EndItem(uint64_t hash, PixelRect bounds);
    // A hash of every item's hash, in order.
    uint64_t hash() const;
    // Adds the calls of `other` (a list without items, such as the clip calls a group starts with).
    void Append(const PaintList& other, size_t firstCall, size_t endCall);
    size_t callCount() const { return mCalls.size(); }

    // Makes the calls on `cr`; with a window, only inside its rectangles (in pixels of cr's target, whose device
    // offset is `offsetX`, `offsetY`). With `ownViews`, the pictures are drawn through surfaces of this call's own
    // over their pixels, so that several threads can play the list at once.
    void Play(cairo_t* cr, std::span<const PixelRect> window = {}, double offsetX = 0, double offsetY = 0,
              bool ownViews = false) const;
    // Draws the list on `target` (its own size), only inside `window` when one is given, cut into bands of rows
    // for the RasterWorkers when the area is large. The target keeps its device offset. A window of whole rows
    // gives exactly the pixels of the whole target drawn.
    void Draw(const Surface& target, std::span<const PixelRect> window = {}) const;

    // The rectangles of the target where this list paints differently from `previous`: spans of whole rows, few
    // and merged; the whole target when the two cannot be compared (another size, or `previous` empty).
    std::vector<PixelRect> ChangedSince(const PaintList& previous) const;

private:
    enum class Op : uint8_t {
        Save,
        Restore,
        SetMatrix,
        IdentityMatrix,
        Translate,
        Scale,
        NewPath,
        Rectangle,
        Arc,
        MoveTo,
        LineTo,
        ClosePath,
        Clip,
        ResetClip,
        Fill,
        Stroke,
        Paint,
        PaintWithAlpha,
        SetSourceRgba,
        SetSource,
        SetSourceSurface,
        MaskSurface,
        SetOperator,
        SetAntialias,
        SetLineWidth,
    };
    struct Call {
        Op op;
        uint8_t a = 0, b = 0;
        cairo_surface_t* surface = nullptr;  // kept alive by mSurfaces (or by the caller of a live list)
        double v[6] = {};
    };
    struct Item {
        uint64_t hash;
        PixelRect bounds;
    };
    // Makes the call at once on a live list, else keeps it (and the picture it draws).
    void Add(const Call& call, const Surface* picture = nullptr);
    static void PlayCall(cairo_t* cr, const Call& call, cairo_surface_t* picture);

    cairo_t* mLive = nullptr;
    int mWidth = 0, mHeight = 0;
    std::vector<Call> mCalls;
    std::vector<Surface> mSurfaces;
    std::vector<Item> mItems;
};

}  // namespace graphics
