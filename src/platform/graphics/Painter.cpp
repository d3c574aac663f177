/*
 * Turns drawing requests for shapes, pictures, sprites and text, given in y-up local coordinates,
 * into the calls of a PaintList. A request opens with Begin, which hashes its operation, matrix
 * and alpha, then adds its arguments, makes its calls and closes with End, which names the item
 * and gives its pixel bounds. The constructors choose where this leads: a surface drawn when the
 * painter dies, a caller's list, a bare signature that draws nothing, or a vector page drawn at
 * once. Clips and masks nest on a stack whose innermost entry limits the bounds and joins the hash
 * of what is drawn under it. Pushes and pops must pair up, and a mask's contents reach the outer
 * list only when it is popped.
 */
#include "platform/graphics/Painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/graphics/Material.h"
#include "platform/graphics/ShadedImageCache.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/VectorArt.h"
#include "platform/graphics/VectorTarget.h"

namespace graphics {

using engine::Color;
using engine::Matrix2D;
using engine::Rect;
using engine::Vector2;

namespace {
// The six numbers keep their order, so both libraries compute x' = a*x + c*y + tx and y' = b*x +
// d*y + ty.
cairo_matrix_t ToCairo(const Matrix2D& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// Alpha is left out on purpose: callers use this to decide whether colours need tinting, and apply
// alpha separately while drawing. The threshold separates 8-bit steps: 255/255 passes, 254/255
// (about 0.996) does not.
bool IsWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

// Maps the unit square onto `r`, as an affine matrix.
Matrix2D FromUnit(Rect r) {
    return {r.width, 0, 0, r.height, r.x, r.y};
}

// The largest rect of the given width-to-height ratio, centred in `rect`. A 200 x 100 rect with
// aspect 1 is too wide, so it becomes 100 x 100, moved right by 50. A ratio or size that is not
// positive leaves the rect as it is.
Rect FitAspect(Rect rect, float aspect) {
    if (aspect <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    if (rect.width / rect.height > aspect) {
        const float w = rect.height * aspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    const float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}
}  // namespace

// Hashes the bit pattern rather than the number, so 0.0 and -0.0 give different signatures
// although they compare equal.
void PaintSignature::Add(float value) {
    Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value)));
}
void PaintSignature::Add(Color c) {
    Add(c.r), Add(c.g), Add(c.b), Add(c.a);
}
void PaintSignature::Add(Rect r) {
    Add(r.x), Add(r.y), Add(r.width), Add(r.height);
}
void PaintSignature::Add(const Matrix2D& m) {
    Add(m.a), Add(m.b), Add(m.c), Add(m.d), Add(m.tx), Add(m.ty);
}
// The characters are folded into one 64-bit FNV-1a value first, and the length follows. The cast
// to unsigned char keeps bytes above 127 from being sign-extended, which would make the hash
// depend on the platform's char.
void PaintSignature::Add(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char ch : text)
        h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001b3ull;
    Add(h);
    Add(static_cast<uint64_t>(text.size()));
}

// The painter keeps a list of its own here and only the destructor draws it, so the target's
// pixels are not ready until the painter is gone.
Painter::Painter(const Surface& target, Matrix2D view)
    : mOwnList(std::make_unique<PaintList>(target.width(), target.height())),
      mList(mOwnList.get()),
      mTarget(target),
      mWidth(target.width()),
      mHeight(target.height()),
      mView(view) {
    ApplyMatrix();
}

// The caller owns the list and plays it; it must outlive the painter, whose destructor may still
// add the pops of open clips.
Painter::Painter(PaintList& list, Matrix2D view)
    : mList(&list), mWidth(list.width()), mHeight(list.height()), mView(view) {
    ApplyMatrix();
}

// Only hashes the requests: there is no list, so each request must return before it touches mList.
// The size goes in first, width in the upper 32 bits and height in the lower, because the height
// also takes part in the device matrix.
Painter::Painter(PaintSignature& signature, int width, int height, Matrix2D view)
    : mSignature(&signature), mWidth(width), mHeight(height), mView(view) {
    signature.Add(static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
    ApplyMatrix();
}

// The list is made over the page's context, so its calls and the direct cairo calls on mCr below
// act on the same state, in the order they are written.
Painter::Painter(VectorTarget& target, int width, int height, Matrix2D view)
    : mVector(&target), mWidth(width), mHeight(height), mView(view) {
    mCr = cairo_create(target.surface());
    mOwnList = std::make_unique<PaintList>(mCr);
    mList = mOwnList.get();
    ApplyMatrix();
}

// Open clips are popped first: a mask's contents are still in a list or group of their own, and
// reach the target only through PopClip. Only then may the context be destroyed or the list drawn.
Painter::~Painter() {
    while (!mClips.empty())
        PopClip();
    if (mCr)
        cairo_destroy(mCr);
    else if (mOwnList && mTarget)
        mOwnList->Draw(mTarget);
}

// Starts a request and returns the signature its arguments go to: a fresh one per item, or the
// shared running one when only hashing. Each kind of request needs its own `op` number, else two
// kinds with equal arguments would hash alike.
PaintSignature& Painter::Begin(uint64_t op) {
    PaintSignature& s = mSignature ? *mSignature : (mItem = PaintSignature{});
    s.Add(op);
    s.Add(DeviceMatrix());
    s.Add(mAlpha);
    s.Add(static_cast<uint64_t>(mDegenerate));
    // The matrix is sent anew with each request, since clips and pictures change it in between.
    // One that cannot be inverted would put a cairo context into a lasting error state, so it is
    // never sent.
    if (!mSignature && !mDegenerate)
        mList->SetMatrix(ToCairo(DeviceMatrix()));
    return s;
}

// The clip's hash joins the request's own, so the same shape under another clip counts as a
// different item. The bounds are cut to the clip because nothing outside it can change.
void Painter::End(PixelRect bounds) {
    if (mSignature)
        return;
    PaintSignature item;
    item.Add(mItem.value());
    item.Add(clipHash());
    mList->EndItem(item.value(), bounds.Intersect(clipBounds()));
}

// The innermost entry is enough, as PushClipEntry has already cut its bounds to those of the clips
// around it.
PixelRect Painter::clipBounds() const {
    return mClips.empty() ? PixelRect{0, 0, mWidth, mHeight} : mClips.back().bounds;
}

// Takes all four corners, since a turn or the y flip can make any of them the outermost. On a
// target 100 high with no view or transform, the rect {10, 10, 20, 20} covers rows 70 to 90. `pad`
// is in pixels, not local units.
PixelRect Painter::DeviceBounds(Rect r, float pad) const {
    if (mDegenerate)
        return {};
    const Matrix2D dev = DeviceMatrix();
    const Vector2 corners[4] = {dev.MultiplyPoint(r.min()), dev.MultiplyPoint({r.xMax(), r.y}),
                                dev.MultiplyPoint(r.max()), dev.MultiplyPoint({r.x, r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return PixelRect::Around(double(x0) - pad, double(y0) - pad, double(x1) + pad, double(y1) + pad);
}

// Hashes what a sprite's pixels depend on. The version stands for the texture's contents, and the
// pointer tells apart textures that have the same version. Whatever else comes to affect how a
// sprite is drawn must be added here, or a change to it would not be noticed.
void Painter::RecordSprite(PaintSignature& s, const Sprite* sprite, const SpriteDraw& how) {
    s.Add(static_cast<const void*>(sprite));
    if (engine::IsAlive(sprite) && engine::IsAlive(sprite->texture())) {
        const Texture2D* tex = sprite->texture();
        s.Add(static_cast<const void*>(tex));
        s.Add(tex->version());
        s.Add(static_cast<uint64_t>(tex->filterMode));
        s.Add(sprite->rect());
        const SpriteBorder b = sprite->border();
        s.Add(b.left), s.Add(b.right), s.Add(b.bottom), s.Add(b.top);
        s.Add(sprite->pixelsPerUnit());
    }
    // Each setting has bits of its own, with four for the fill method, so no two combinations give
    // the same number.
    s.Add(static_cast<uint64_t>(how.type) << 8 | static_cast<uint64_t>(how.fillMethod) << 4 |
          static_cast<uint64_t>(how.preserveAspect) << 2 | static_cast<uint64_t>(how.fillCenter) << 1 |
          static_cast<uint64_t>(how.fillClockwise));
    s.Add(how.fillAmount);
    // Going through 32 unsigned bits keeps a negative origin from filling the upper half: -1
    // becomes 0x00000000ffffffff.
    s.Add(static_cast<uint64_t>(static_cast<uint32_t>(how.fillOrigin)));
    s.Add(how.referencePixelsPerUnit);
    s.Add(how.pixelsPerUnitMultiplier);
}

void Painter::RecordTexture(PaintSignature& s, Texture* texture, Rect uvRect, const Material* material) {
    // The same fallback as in DrawTexture, so that the hash names the texture that is really
    // drawn.
    if (!engine::IsAlive(texture) && material)
        texture = material->mainTexture();
    // Live textures (a device camera's) take their newest picture when their surface is asked for.
    if (material) {
        for (const auto& [name, property] : material->textures()) {
            if (Texture* t = property.get())
                t->surface();
        }
    }
    if (engine::IsAlive(texture)) {
        // Must come before version() is read: asking for the surface may bring in a new picture,
        // and the hash has to name that one.
        texture->surface();
        s.Add(static_cast<const void*>(texture));
        s.Add(texture->version());
        s.Add(static_cast<uint64_t>(texture->filterMode));
    } else {
        s.Add(uint64_t{0});
    }
    s.Add(static_cast<const void*>(material));
    if (material) {
        s.Add(material->version());
        s.Add(material->shadingKey());
    }
    s.Add(uvRect);
}

// Takes effect with the next request, whose Begin sends the new matrix. Clips already pushed stay
// where they were set.
void Painter::SetView(const Matrix2D& view) {
    mView = view;
    ApplyMatrix();
}

void Painter::SetTransform(const Matrix2D& localToWorld) {
    mLocal = localToWorld;
    ApplyMatrix();
}

// Read from right to left: local to world, world to view, then y up to y down. The flip sends y =
// 0 to mHeight, the bottom edge of the target, and y = mHeight to 0.
Matrix2D Painter::DeviceMatrix() const {
    const Matrix2D flip{1, 0, 0, -1, 0, static_cast<float>(mHeight)};
    return flip * mView * mLocal;
}

// Only works out whether the matrix can be used; Begin sends it. The test is written as "not
// greater" so that a NaN determinant counts as degenerate too. A scale of 0 along one axis gives
// determinant 0, and one of 1e-7 along both gives 1e-14, and both are refused.
void Painter::ApplyMatrix() {
    const Matrix2D m = DeviceMatrix();
    mDegenerate = !(std::fabs(m.Determinant()) > 1e-12f) || !std::isfinite(m.tx) || !std::isfinite(m.ty);
}

void Painter::SetSourceColor(Color c) {
    mList->SetSourceRgba(c.r, c.g, c.b, std::clamp(c.a * mAlpha, 0.0f, 1.0f));
}

// Sets every pixel of the target whatever the clip, the matrix or the painter's alpha: the SOURCE
// operator replaces pixels instead of blending, so a transparent colour really clears them. Save
// and Restore bring the clip and operator back afterwards.
void Painter::Clear(Color color) {
    Begin(1).Add(color);
    if (recording())
        return;
    mList->Save();
    mList->ResetClip();
    mList->SetOperator(CAIRO_OPERATOR_SOURCE);
    mList->SetSourceRgba(color.r, color.g, color.b, color.a);
    mList->Paint();
    mList->Restore();
    // Closed without End, because the clip neither limits these pixels nor changes them: the
    // bounds are the whole target and the clip's hash stays out.
    mList->EndItem(mItem.value(), {0, 0, mWidth, mHeight});
}

// The pattern the other shapes follow: hash all arguments, then return if only hashing or if the
// matrix is degenerate, then draw. Returning before the arguments are added would make different
// requests look the same to a signature.
void Painter::FillRect(Rect r, Color color) {
    PaintSignature& s = Begin(2);
    s.Add(r), s.Add(color);
    if (recording() || mDegenerate)
        return;
    mList->NewPath();
    mList->Rectangle(r.x, r.y, r.width, r.height);
    SetSourceColor(color);
    mList->Fill();
    End(DeviceBounds(r));
}

// The radius is held to half the shorter side: 30 on a 100 x 40 rect becomes 20, which makes the
// short ends half circles. The arcs run counter-clockwise from the bottom right corner, and cairo
// joins each to the next with a straight line, which gives the sides.
void Painter::RoundedRectPath(Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    mList->NewPath();
    if (radius <= 0) {
        mList->Rectangle(r.x, r.y, r.width, r.height);
        return;
    }
    const double x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax(), q = M_PI / 2;
    mList->Arc(x1 - radius, y0 + radius, radius, -q, 0);
    mList->Arc(x1 - radius, y1 - radius, radius, 0, q);
    mList->Arc(x0 + radius, y1 - radius, radius, q, 2 * q);
    mList->Arc(x0 + radius, y0 + radius, radius, 2 * q, 3 * q);
    mList->ClosePath();
}

void Painter::FillRoundedRect(Rect r, float radius, Color color) {
    PaintSignature& s = Begin(3);
    s.Add(r), s.Add(radius), s.Add(color);
    if (recording() || mDegenerate)
        return;
    RoundedRectPath(r, radius);
    SetSourceColor(color);
    mList->Fill();
    End(DeviceBounds(r));
}

// A zero width or height must return early, as scaling by 0 would leave cairo a matrix it cannot
// invert.
void Painter::FillEllipse(Rect r, Color color) {
    PaintSignature& s = Begin(4);
    s.Add(r), s.Add(color);
    if (recording() || mDegenerate || r.width <= 0 || r.height <= 0)
        return;
    mList->NewPath();
    mList->Save();
    mList->Translate(r.x + r.width * 0.5, r.y + r.height * 0.5);
    mList->Scale(r.width * 0.5, r.height * 0.5);
    mList->Arc(0, 0, 1, 0, 2 * M_PI);
    // The unit circle was turned into an ellipse as it was added. cairo's restore brings back the
    // matrix but keeps the path, so the fill works on the finished ellipse.
    mList->Restore();
    SetSourceColor(color);
    mList->Fill();
    End(DeviceBounds(r));
}

// Both callers pass at least three points; with fewer there is no area to fill or clip to.
void Painter::PolygonPath(std::span<const Vector2> points) {
    mList->NewPath();
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            mList->MoveTo(points[i].x, points[i].y);
        } else {
            mList->LineTo(points[i].x, points[i].y);
        }
    }
    mList->ClosePath();
}

namespace {
// The local rectangle around some points.
Rect BoundsOf(std::span<const Vector2> points) {
    if (points.empty())
        return {};
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void Painter::FillPolygon(std::span<const Vector2> points, Color color) {
    PaintSignature& s = Begin(5);
    for (const Vector2& p : points)
        s.Add(p.x), s.Add(p.y);
    s.Add(static_cast<uint64_t>(points.size()));
    s.Add(color);
    if (recording() || mDegenerate || points.size() < 3)
        return;
    PolygonPath(points);
    SetSourceColor(color);
    mList->Fill();
    End(DeviceBounds(BoundsOf(points)));
}

// The line lies half inside and half outside the rect. The bounds grow by its full width, which
// covers the outer half and its corners: a width of 4 reaches out by 2, and the bounds by 4.
void Painter::StrokeRect(Rect r, float lineWidth, Color color) {
    PaintSignature& s = Begin(6);
    s.Add(r), s.Add(lineWidth), s.Add(color);
    if (recording() || mDegenerate)
        return;
    mList->NewPath();
    mList->Rectangle(r.x, r.y, r.width, r.height);
    mList->SetLineWidth(lineWidth);
    SetSourceColor(color);
    mList->Stroke();
    const float w = std::fabs(lineWidth);
    End(DeviceBounds({r.x - w, r.y - w, r.width + 2 * w, r.height + 2 * w}));
}

namespace {
// Local point -> pixels (y down) of a picture of `width` x `height` whose uv window (y up) is drawn into `dst`,
// turned by counter-clockwise quarter turns about its centre and mirrored.
Matrix2D PictureMapping(Rect dst, Rect uv, int quarterTurns, bool mirror, int width, int height) {
    // Built from right to left: `dst` to the unit square, into the uv window, turned, mirrored,
    // then to pixels with y down. For dst {10, 10, 20, 20}, the full uv window and a 64 x 64
    // picture, the point (10, 10) goes to (0, 0) and on to pixel (0, 64), the bottom left. `dst`
    // needs a width and height other than 0, since its mapping is inverted; the callers check
    // that.
    Matrix2D toUnit = FromUnit(dst).Inverse();
    Matrix2D window = FromUnit(uv);
    Matrix2D unturn;
    // Each step takes the uv point (x, y) to (1 - y, x), a quarter turn about (0.5, 0.5), the
    // centre of the whole picture and not of the window.
    for (int i = 0; i < quarterTurns; ++i)
        unturn = Matrix2D{0, 1, -1, 0, 1, 0} * unturn;
    Matrix2D unmirror = mirror ? Matrix2D{1, 0, 0, -1, 0, 1} : Matrix2D{};
    const Matrix2D toTexUv = unmirror * unturn * window * toUnit;
    const Matrix2D toPixels{static_cast<float>(width),   0, 0,
                            -static_cast<float>(height), 0, static_cast<float>(height)};
    return toPixels * toTexUv;
}
}  // namespace

// Counts how often the drawn scale must double to reach at least one half, taking the axis that
// shrinks most. A 1000 pixel picture drawn 200 wide has ratio 0.2, then 0.4, then 0.8, so 2
// levels; at 0.5 there are none. An odd quarter turn swaps which side of the picture lies along
// which side of `dst`.
int Painter::ReductionLevels(const Surface& picture, Rect dst, Rect uv, int quarterTurns) const {
    const Matrix2D dev = DeviceMatrix();
    const float devW = (dev.MultiplyVector({dst.width, 0})).magnitude();
    const float devH = (dev.MultiplyVector({0, dst.height})).magnitude();
    const bool swapped = quarterTurns % 2 == 1;
    const float texW = std::fabs(uv.width) * picture.width(), texH = std::fabs(uv.height) * picture.height();
    const float ratio =
        std::min((swapped ? devH : devW) / std::max(texW, 1.0f), (swapped ? devW : devH) / std::max(texH, 1.0f));
    int levels = 0;
    // The limit of 6 also ends the loop when the ratio is 0, which doubling would never change.
    for (float r = ratio; r < 0.5f && levels < 6; r *= 2)
        ++levels;
    return levels;
}

// The radius belongs to the middle of the line, so the outer edge curves with the radius plus half
// the line width.
void Painter::StrokeRoundedRect(Rect r, float radius, float lineWidth, Color color) {
    PaintSignature& s = Begin(17);
    s.Add(r), s.Add(radius), s.Add(lineWidth), s.Add(color);
    if (recording() || mDegenerate)
        return;
    RoundedRectPath(r, radius);
    mList->SetLineWidth(lineWidth);
    SetSourceColor(color);
    mList->Stroke();
    const float w = std::fabs(lineWidth);
    End(DeviceBounds({r.x - w, r.y - w, r.width + 2 * w, r.height + 2 * w}));
}

// Draws one picture or one patch of it, without closing the item: the caller calls End, so the
// nine patches of a bordered sprite count as one. `stamp` stands for the picture's pixels when its
// reduced copy is looked up, so it must change when they do.
void Painter::DrawPicture(const Surface& picture, uint64_t stamp, Rect dst, Rect uv, int quarterTurns, bool mirror,
                          float alpha, bool smooth, bool repeat) {
    if (mDegenerate || !picture || dst.width == 0 || dst.height == 0 || alpha <= 0)
        return;
    // Shrink the picture first when it is drawn at less than half size, so bilinear sampling stays smooth.
    Surface pic = picture;
    if (smooth && !mVector) {
        if (const int levels = ReductionLevels(picture, dst, uv, quarterTurns); levels > 0)
            pic = ShadedImageCache::Reduced(picture, stamp, levels);
    }
    // Built from the size of the reduced picture, since that is the one sampled.
    const Matrix2D userToPattern = PictureMapping(dst, uv, quarterTurns, mirror, pic.width(), pic.height());
    // An empty uv window leaves a mapping with no inverse, which cairo does not accept for a
    // pattern.
    if (!(std::fabs(userToPattern.Determinant()) > 1e-12f))
        return;
    // mArt is set only while DrawSprite runs on a vector page; what arrives here then is drawn as
    // paths, not as the picture.
    if (mArt && !repeat) {
        DrawArt(userToPattern, dst, pic.width(), pic.height(), alpha);
        return;
    }

    // Padding repeats the edge pixels outwards, so bilinear sampling at the border does not mix in
    // transparency and leave a pale rim.
    const cairo_extend_t extend = repeat ? CAIRO_EXTEND_REPEAT : (mVector ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
    const cairo_filter_t filter = smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
    const float a = std::clamp(alpha * mAlpha, 0.0f, 1.0f);
    mList->Save();
    if (mVector) {
        // A vector surface stores a padded picture as a new image, without the photo's JPEG bytes: it takes the
        // picture whole, clipped to the rect.
        mList->SetSource(pic, ToCairo(userToPattern), extend, filter);
        mList->NewPath();
        mList->Rectangle(dst.x, dst.y, dst.width, dst.height);
    } else {
        // The source takes the matrix in force when it is set: the identity, so the exact one stays exact.
        mList->IdentityMatrix();
        mList->SetSource(pic, ExactPatternMatrix(userToPattern, dst), extend, filter);
        DeviceRectPath(dst);
    }
    FillPath(a);
    mList->Restore();
}

// Fills the current path with the source, at `alpha`.
void Painter::FillPath(float alpha) {
    // cairo's fill takes no alpha of its own, so a translucent picture is painted through the path
    // as a clip. That clip stays in force afterwards, which is why callers wrap this in Save and
    // Restore.
    if (alpha >= 1.0f) {
        mList->Fill();
    } else {
        mList->Clip();
        mList->PaintWithAlpha(alpha);
    }
}

// cairo hands pixman a picture's transform in 16.16 fixed point, corrected to be right at the centre of what the
// call draws, and what the call draws depends on the clip: a band of rows, or a changed part of the screen. A
// transform that fixed point holds exactly (and whose products with half pixels it holds too) needs no correction,
// so the picture's pixels come out the same however the drawing is cut. The matrix maps device pixels to the
// picture's and is exact to 1/32768 of a picture pixel per device pixel, right at the centre of `dst`.
cairo_matrix_t Painter::ExactPatternMatrix(const Matrix2D& userToPattern, Rect dst) const {
    // The inverse exists because callers return early on a degenerate matrix.
    // cairo_matrix_multiply applies its first matrix first, so `m` goes from device pixels to
    // local coordinates and on to the picture.
    cairo_matrix_t toUser = ToCairo(DeviceMatrix());
    cairo_matrix_invert(&toUser);
    const cairo_matrix_t toPattern = ToCairo(userToPattern);
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &toUser, &toPattern);
    double cx = dst.x + dst.width * 0.5, cy = dst.y + dst.height * 0.5;
    const cairo_matrix_t device = ToCairo(DeviceMatrix());
    cairo_matrix_transform_point(&device, &cx, &cy);
    double px = cx, py = cy;
    cairo_matrix_transform_point(&m, &px, &py);
    auto fixed = [](double v, double unit) { return std::round(v * unit) / unit; };
    // Steps of 1/32768 leave one bit spare in 16.16, so a product with half a pixel is still held
    // exactly. A scale of 1/3 becomes 10923/32768, about 0.0000102 too large: 1000 pixels from the
    // centre that is about 0.01 of a picture pixel.
    m.xx = fixed(m.xx, 32768), m.yx = fixed(m.yx, 32768), m.xy = fixed(m.xy, 32768), m.yy = fixed(m.yy, 32768);
    // The offsets must follow the rounding of the scales: they are solved from the rounded ones,
    // so that the centre of `dst` still lands on the picture point it had before.
    m.x0 = fixed(px - (m.xx * cx + m.xy * cy), 65536);
    m.y0 = fixed(py - (m.yx * cx + m.yy * cy), 65536);
    return m;
}

// The local rect as a path in device pixels, for a context whose matrix is the identity.
void Painter::DeviceRectPath(Rect r) {
    const cairo_matrix_t device = ToCairo(DeviceMatrix());
    mList->NewPath();
    // The corners are transformed one by one instead of using Rectangle, because a turned or
    // skewed rect is no longer an upright one in device pixels.
    const double xs[4] = {r.x, r.xMax(), r.xMax(), r.x}, ys[4] = {r.y, r.y, r.yMax(), r.yMax()};
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&device, &x, &y);
        if (i == 0)
            mList->MoveTo(x, y);
        else
            mList->LineTo(x, y);
    }
    mList->ClosePath();
}

// Draws a texture through its material in one of two ways: a live picture is shaded at the size it
// is shown, anything else is shaded as a whole, tinted and then scaled by DrawPicture. The
// colour's alpha is not part of the tint test and is applied when drawing.
void Painter::DrawTexture(Texture* texture, Rect rect, Rect uvRect, Color color, const Material* material) {
    PaintSignature& s = Begin(7);
    RecordTexture(s, texture, uvRect, material);
    s.Add(rect), s.Add(color);
    if (recording() || mDegenerate)
        return;
    if (!engine::IsAlive(texture) && material)
        texture = material->mainTexture();
    if (!engine::IsAlive(texture))
        return;
    float alpha = color.a;
    int turns = 0;
    bool mirror = false;
    const Shader* shader = material ? material->shader() : nullptr;
    if (shader) {
        const auto& def = shader->definition();
        if (!def.drawAlphaProperty.empty())
            alpha *= material->GetFloat(def.drawAlphaProperty);
        if (def.orientsByRotationScale) {
            turns = Shader::QuarterTurns(material->GetFloat("_Rotation"));
            mirror = material->GetFloat("_Scale") < 0;
        }
    }
    const bool smooth = texture->filterMode != FilterMode::Point;
    // `shader` is only set when there is a material, so the material can be dereferenced here.
    if (texture->live() && shader && shader->definition().drawnSize && !mVector) {
        DrawLivePicture(texture, rect, uvRect, color, *material, turns, mirror, alpha, smooth);
        End(DeviceBounds(rect));
        return;
    }
    Surface pic = ShadedImageCache::Shaded(texture, material);
    if (!pic)
        return;
    // The multiplication spreads small version numbers over all 64 bits before the shading key is
    // mixed in, so that the two do not easily cancel out.
    uint64_t stamp = texture->version() * 0x9e3779b97f4a7c15ull ^ (material ? material->shadingKey() : 0);
    if (!IsWhite(color)) {
        const engine::Color32 tint = engine::Color32::From(color);
        pic = ShadedImageCache::Tinted(pic, stamp, tint);
        // The tint becomes part of the stamp only after Tinted has used the untinted one, so
        // DrawPicture gets a stamp for the tinted pixels. A tint of 255, 128, 0 adds 0xff8000.
        stamp = stamp * 31 + ((uint64_t(tint.r) << 16) | (uint64_t(tint.g) << 8) | tint.b);
    }
    if (mVector)
        pic = mVector->Photo(pic);
    DrawPicture(pic, stamp, rect, uvRect, turns, mirror, alpha, smooth);
    End(DeviceBounds(rect));
}

namespace {
// The picture sampled through `toPicture` (target pixels to the picture's) into a new picture of `width` x
// `height`, on the drawing threads.
Surface Sample(const Surface& picture, const cairo_matrix_t& toPicture, cairo_filter_t filter, int width, int height) {
    Surface out(width, height);
    PaintList list(width, height);
    // SOURCE writes the sampled pixels with their alpha as they are, instead of blending them over
    // what the new surface holds.
    list.SetOperator(CAIRO_OPERATOR_SOURCE);
    list.SetSource(picture, toPicture, CAIRO_EXTEND_PAD, filter);
    list.Paint();
    list.Draw(out);
    return out;
}
}  // namespace

// A live picture (a camera's) shown through its shader is sampled straight into the pixels of the target it covers
// and the clip lets through, shaded there (its other textures sampled the same way) and copied on: the camera's
// frame is converted, keyed and scaled once, at the size the screen shows it, and only what is seen.
void Painter::DrawLivePicture(Texture* texture, Rect dst, Rect uv, Color color, const Material& material, int turns,
                              bool mirror, float alpha, bool smooth) {
    // Work is limited to the pixels that can be seen; when the picture is wholly clipped or off
    // the target, nothing is sampled or shaded.
    const PixelRect shown = DeviceBounds(dst).Intersect(clipBounds()).Intersect({0, 0, mWidth, mHeight});
    const Surface source = texture->surface();
    if (shown.empty() || !source || dst.width == 0 || dst.height == 0 || alpha <= 0)
        return;
    const int levels = smooth ? ReductionLevels(source, dst, uv, turns) : 0;
    const Surface pic = levels > 0 ? ShadedImageCache::Reduced(source, texture->version(), levels) : source;
    const Matrix2D toPic = PictureMapping(dst, uv, turns, mirror, pic.width(), pic.height());
    // Two mappings are kept: one to the picture actually sampled, which may be reduced, and one to
    // the texture at its full size, from which the material's other textures are placed.
    const Matrix2D toTexture = PictureMapping(dst, uv, turns, mirror, source.width(), source.height());
    if (!(std::fabs(toPic.Determinant()) > 1e-12f))
        return;
    // From the shown pixels (origin at their corner) to the picture's, and to the texture's.
    cairo_matrix_t shownToPic = ExactPatternMatrix(toPic, dst), shownToTexture = ExactPatternMatrix(toTexture, dst);
    // The translation is applied before the rest of the matrix, so pixel (0, 0) of the shaded
    // picture samples what target pixel (shown.x, shown.y) shows.
    cairo_matrix_translate(&shownToPic, shown.x, shown.y);
    cairo_matrix_translate(&shownToTexture, shown.x, shown.y);
    // The key stays the same from frame to frame for one texture and material, while the stamp
    // follows what changes the result: versions, mapping, size and tint. Alpha is in neither, as
    // it is applied only when the result is drawn.
    PaintSignature key, stamp;
    key.Add(static_cast<const void*>(texture));
    key.Add(static_cast<const void*>(&material));
    stamp.Add(texture->version());
    stamp.Add(material.version());
    stamp.Add(material.shadingKey());
    for (const double v : {shownToPic.xx, shownToPic.yx, shownToPic.xy, shownToPic.yy, shownToPic.x0, shownToPic.y0})
        stamp.Add(std::bit_cast<uint64_t>(v));
    stamp.Add(uint64_t(uint32_t(shown.width)) << 32 | uint32_t(shown.height));
    stamp.Add(color);
    const Surface shaded = ShadedImageCache::Picture(key.value(), stamp.value(), [&] {
        const cairo_filter_t filter = smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
        const Surface sampled = Sample(pic, shownToPic, filter, shown.width, shown.height);
        const Shader::Sampler sampleAlike = [&](const Surface& other) {
            // Another texture of the material stands where the texture does, stretched to its size.
            cairo_matrix_t toOther, stretch;
            // Scales texture pixels to the other texture's. With a 1280 x 720 source and a 128 x
            // 128 mask, the source's centre (640, 360) goes to (64, 64).
            cairo_matrix_init_scale(&stretch, double(other.width()) / source.width(),
                                    double(other.height()) / source.height());
            cairo_matrix_multiply(&toOther, &shownToTexture, &stretch);
            return Sample(other, toOther, CAIRO_FILTER_BILINEAR, shown.width, shown.height);
        };
        Surface out = material.shader()->ApplyAtDrawnSize(material, sampled, sampleAlike);
        if (!IsWhite(color))
            out = ShadedImageCache::Tinted(out, stamp.value(), engine::Color32::From(color));
        return out;
    });
    mList->Save();
    mList->IdentityMatrix();
    cairo_matrix_t place;
    // Takes target pixel (shown.x, shown.y) to the picture's (0, 0). The shift is in whole pixels,
    // so nearest sampling copies them one to one.
    cairo_matrix_init_translate(&place, -shown.x, -shown.y);
    mList->SetSource(shaded, place, CAIRO_EXTEND_NONE, CAIRO_FILTER_NEAREST);
    // The path is the exact rect rather than the box of shown pixels, so turned or fractional
    // edges are still cut and smoothed where they lie.
    DeviceRectPath(dst);
    FillPath(std::clamp(alpha * mAlpha, 0.0f, 1.0f));
    mList->Restore();
}

// Draws every type but a partial fill: sliced, tiled or plain. A tiled sprite with a border takes
// the sliced way, its middle stretched. As with DrawPicture, the caller closes the item.
void Painter::DrawSpriteSimple(const Sprite* sprite, const Surface& pic, uint64_t stamp, Rect rect, float alpha,
                               const SpriteDraw& how) {
    Texture2D* tex = sprite->texture();
    const Rect sr = sprite->rect();
    // The sprite's part of the texture, as fractions of its size: x 64 and width 128 in a 256 wide
    // texture give 0.25 and 0.5.
    const Rect uv{sr.x / tex->width(), sr.y / tex->height(), sr.width / tex->width(), sr.height / tex->height()};
    const bool smooth = tex->filterMode != FilterMode::Point;
    if (how.type == ImageType::Sliced || (how.type == ImageType::Tiled && sprite->hasBorder())) {
        const SpriteBorder b = sprite->border();
        // Local units per sprite pixel. With 100 reference pixels, 100 pixels per unit and a
        // multiplier of 2 it is 0.5, so a 10 pixel border is drawn 5 wide. The lower limit keeps a
        // multiplier of 0 from dividing by zero.
        const float unit =
            how.referencePixelsPerUnit / (sprite->pixelsPerUnit() * std::max(how.pixelsPerUnitMultiplier, 1e-4f));
        float bl = b.left * unit, br = b.right * unit, bb = b.bottom * unit, bt = b.top * unit;
        // Borders wider than the rect shrink together so the corners still meet.
        if (bl + br > rect.width && bl + br > 0) {
            // Both borders shrink by one factor and keep their proportion: 20 and 40 in a rect 30
            // wide become 10 and 20, and the middle column vanishes.
            const float s = rect.width / (bl + br);
            bl *= s;
            br *= s;
        }
        if (bb + bt > rect.height && bb + bt > 0) {
            const float s = rect.height / (bb + bt);
            bb *= s;
            bt *= s;
        }
        // The patches share edges: drawn without antialiasing they tile exactly (no faint seams), and the
        // antialiased clip to the whole rect keeps the outside edges smooth.
        mList->Save();
        mList->NewPath();
        mList->Rectangle(rect.x, rect.y, rect.width, rect.height);
        mList->Clip();
        // Set after the clip, which is therefore still smoothed. DrawPicture's own Save inherits
        // the setting, so it holds for all the patches until the Restore below.
        mList->SetAntialias(CAIRO_ANTIALIAS_NONE);
        const float xs[4] = {rect.x, rect.x + bl, rect.xMax() - br, rect.xMax()};
        const float ys[4] = {rect.y, rect.y + bb, rect.yMax() - bt, rect.yMax()};
        // The texture side uses the full borders in sprite pixels even when the drawn ones were
        // shrunk, so a squeezed corner still shows its whole picture.
        const float us[4] = {sr.x, sr.x + b.left, sr.xMax() - b.right, sr.xMax()};
        const float vs[4] = {sr.y, sr.y + b.bottom, sr.yMax() - b.top, sr.yMax()};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !how.fillCenter)
                    continue;
                const Rect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                const Rect u{us[i] / tex->width(), vs[j] / tex->height(), (us[i + 1] - us[i]) / tex->width(),
                             (vs[j + 1] - vs[j]) / tex->height()};
                // A missing border or a middle squeezed away gives a patch without area, which is
                // skipped.
                if (d.width <= 0 || d.height <= 0 || u.width <= 0 || u.height <= 0)
                    continue;
                DrawPicture(pic, stamp, d, u, 0, false, alpha, smooth);
            }
        }
        mList->Restore();
        return;
    }
    // Repeating works on the picture as a whole, so a sprite that is only part of its texture
    // cannot be tiled this way and is stretched below instead.
    const bool wholeTexture = sr.x == 0 && sr.y == 0 && sr.width == tex->width() && sr.height == tex->height();
    if (how.type == ImageType::Tiled && wholeTexture) {
        // Tiles of the sprite's own size, starting at the rect's bottom-left corner.
        const float unit =
            how.referencePixelsPerUnit / (sprite->pixelsPerUnit() * std::max(how.pixelsPerUnitMultiplier, 1e-4f));
        const float tileW = sr.width * unit, tileH = sr.height * unit;
        // A uv window larger than 1 makes the repeats: a rect 250 wide with tiles of 100 gets uv
        // width 2.5, so two tiles and a half.
        DrawPicture(pic, stamp, rect, {0, 0, rect.width / tileW, rect.height / tileH}, 0, false, alpha, smooth, true);
        return;
    }
    const Rect dst = how.preserveAspect ? FitAspect(rect, sr.width / sr.height) : rect;
    DrawPicture(pic, stamp, dst, uv, 0, false, alpha, smooth);
}

// Builds the path that a partly filled sprite is clipped to: a strip for the straight methods, a
// wedge for the radial ones. Origin 1 of a straight method fills from the right or top: a quarter
// of a rect from 0 to 100 then covers 75 to 100.
void Painter::FillClipPath(Rect r, const SpriteDraw& how) {
    const float amount = std::clamp(how.fillAmount, 0.0f, 1.0f);
    mList->NewPath();
    switch (how.fillMethod) {
        case FillMethod::Horizontal: {
            const float w = r.width * amount;
            mList->Rectangle(how.fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height);
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount;
            mList->Rectangle(r.x, how.fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h);
            return;
        }
        default:
            break;
    }
    // Brings any origin into 0 to 3 as a table index, negative ones too: -1 becomes 3.
    const int o = ((how.fillOrigin % 4) + 4) % 4;
    Vector2 centre;
    double sweep, startCw;  // degrees, counter-clockwise from +x (y up)
    if (how.fillMethod == FillMethod::Radial90) {
        // The centres and start angles are matched by index: each start is the edge at which a
        // clockwise fill begins. For the bottom left corner that is 90 degrees, straight up the
        // left side.
        const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        const double starts[4] = {90, 0, -90, 180};
        centre = corners[o];
        sweep = 90;
        startCw = starts[o];
    } else if (how.fillMethod == FillMethod::Radial180) {
        const Vector2 edges[4] = {
            {r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        const double starts[4] = {180, 90, 0, -90};
        centre = edges[o];
        sweep = 180;
        startCw = starts[o];
    } else {
        const double starts[4] = {-90, 0, 90, 180};
        centre = r.center();
        sweep = 360;
        startCw = starts[o];
    }
    double from, to;
    // cairo's arc runs towards larger angles, so a clockwise fill ends at the start angle and
    // moves its beginning back. With Radial90 at origin 0 and half filled, clockwise gives 45 to
    // 90 degrees and counter-clockwise 0 to 45.
    if (how.fillClockwise) {
        from = startCw - sweep * amount;
        to = startCw;
    } else {
        // A counter-clockwise fill of a quarter or half turn begins at the far end of its sweep; a
        // full circle begins and ends at the same angle, so its start stays.
        from = sweep == 360 ? startCw : startCw - sweep;
        to = from + sweep * amount;
    }
    // Twice the sum of the sides is longer than any way from the centre to a corner, so the arc
    // lies outside the rect and only the wedge's straight edges cut the picture.
    const double radius = (std::fabs(r.width) + std::fabs(r.height)) * 2.0;
    mList->MoveTo(centre.x, centre.y);
    mList->Arc(centre.x, centre.y, radius, from * M_PI / 180, to * M_PI / 180);
    mList->ClosePath();
}

// Chooses the picture or vector art to draw, tints it, and handles the Filled type by clipping;
// the layout of patches and tiles is left to DrawSpriteSimple.
void Painter::DrawSprite(const Sprite* sprite, Rect rect, Color color, const SpriteDraw& how) {
    PaintSignature& s = Begin(8);
    RecordSprite(s, sprite, how);
    s.Add(rect), s.Add(color);
    if (recording() || mDegenerate || !engine::IsAlive(sprite) || !engine::IsAlive(sprite->texture()))
        return;
    Texture2D* tex = sprite->texture();
    Surface pic = tex->surface();
    uint64_t stamp = tex->version();
    // A vector painter draws art from SVG itself, tinted as it draws; only pictures are tinted here.
    struct ArtScope {
        Painter& painter;
        // mArt must be cleared on every way out, or the next picture drawn on the page would be
        // replaced by this sprite's art.
        ~ArtScope() { painter.mArt = nullptr; }
    } artScope{*this};
    mArt = mVector ? VectorArt::Of(tex) : nullptr;
    mArtTint = color;
    if (!IsWhite(color) && !mArt) {
        const engine::Color32 tint = engine::Color32::From(color);
        pic = ShadedImageCache::Tinted(pic, stamp, tint);
        stamp = stamp * 31 + ((uint64_t(tint.r) << 16) | (uint64_t(tint.g) << 8) | tint.b);
    }
    if (how.type == ImageType::Filled) {
        // An empty fill returns before Save, so no Restore is owed.
        if (how.fillAmount <= 0)
            return;
        const Rect sr = sprite->rect();
        const Rect dst = how.preserveAspect ? FitAspect(rect, sr.width / sr.height) : rect;
        mList->Save();
        if (how.fillAmount < 1) {
            FillClipPath(dst, how);
            mList->Clip();
        }
        // The aspect has already been fitted into `dst`, and the clip must be measured on that
        // same rect, so the copy draws plainly into it.
        SpriteDraw simple = how;
        simple.type = ImageType::Simple;
        simple.preserveAspect = false;
        DrawSpriteSimple(sprite, pic, stamp, dst, color.a, simple);
        mList->Restore();
        End(DeviceBounds(dst));
        return;
    }
    DrawSpriteSimple(sprite, pic, stamp, rect, color.a, how);
    End(DeviceBounds(rect));
}

// Draws art straight on the page's context in place of the picture DrawPicture was asked for,
// which is possible only because a vector painter's list makes its calls at once on that context.
void Painter::DrawArt(const Matrix2D& userToPattern, Rect dst, int width, int height, float alpha) {
    const float a = std::clamp(alpha * mAlpha, 0.0f, 1.0f);
    if (a <= 0)
        return;
    cairo_save(mCr);
    cairo_new_path(mCr);
    cairo_rectangle(mCr, dst.x, dst.y, dst.width, dst.height);
    cairo_clip(mCr);
    // Inverting the mapping gives art coordinates of `width` x `height`, y down, so the art is
    // drawn as if onto the picture it stands for. The clip is set before this, while `dst` still
    // means local units.
    cairo_matrix_t toArt = ToCairo(userToPattern.Inverse());
    cairo_transform(mCr, &toArt);
    const bool tinted = !IsWhite(mArtTint);
    // A group is needed for alpha as well: faded one by one, overlapping shapes would show through
    // each other.
    const bool grouped = tinted || a < 1.0f;
    if (grouped)
        cairo_push_group(mCr);
    mArt->Draw(mCr, width, height);
    if (tinted) {
        // The tint multiplies the art's colours where the art is, as a blend mode, so the art stays paths.
        cairo_pattern_t* art = cairo_pop_group(mCr);
        cairo_push_group(mCr);
        cairo_set_source(mCr, art);
        cairo_paint(mCr);
        cairo_set_operator(mCr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(mCr, mArtTint.r, mArtTint.g, mArtTint.b);
        // Masking with the art keeps the tint off the empty parts around it. On opaque art a
        // channel of 0.8 under a tint of 0.5 comes out as 0.4.
        cairo_mask(mCr, art);
        cairo_set_operator(mCr, CAIRO_OPERATOR_OVER);
        cairo_pattern_destroy(art);
    }
    if (grouped) {
        cairo_pop_group_to_source(mCr);
        cairo_paint_with_alpha(mCr, a);
    }
    cairo_restore(mCr);
}

// Only the stamp is hashed, not the picture, so callers must pass a new stamp when the pixels
// change. A degenerate matrix is caught by DrawPicture and DeviceBounds.
void Painter::DrawSurface(const Surface& picture, uint64_t stamp, Rect rect) {
    PaintSignature& s = Begin(16);
    s.Add(stamp), s.Add(rect);
    if (recording())
        return;
    DrawPicture(picture, stamp, rect, {0, 0, 1, 1}, 0, false, 1.0f, true);
    End(DeviceBounds(rect));
}

namespace {
// Used both for the item's hash and for the key of the text's picture. A style field that changes
// the look but is left out here would keep old text on the screen.
void AddStyle(PaintSignature& s, const TextStyle& st) {
    s.Add(st.text), s.Add(st.font), s.Add(st.fontSize), s.Add(st.color), s.Add(st.lineSpacing);
    s.Add(st.minSize), s.Add(st.maxSize);
    s.Add(static_cast<uint64_t>(st.alignment) << 8 | static_cast<uint64_t>(st.horizontalOverflow) << 6 |
          static_cast<uint64_t>(st.verticalOverflow) << 4 | static_cast<uint64_t>(st.bold) << 3 |
          static_cast<uint64_t>(st.italic) << 2 | static_cast<uint64_t>(st.richText) << 1 |
          static_cast<uint64_t>(st.bestFit));
}
}  // namespace

void Painter::DrawText(TextLayout& layout, Rect rect) {
    PaintSignature& s = Begin(9);
    AddStyle(s, layout.style());
    s.Add(rect);
    if (recording() || mDegenerate)
        return;
    // Must come before pango() and origin() are read, so that both belong to this rect's size.
    layout.Update(layout.style(), rect.size());
    if (layout.style().text.empty())
        return;
    PangoLayout* pl = layout.pango();
    if (!pl)
        return;
    if (!mVector) {
        DrawTextPicture(layout, rect);
        return;
    }
    // A vector page keeps the text as text.
    cairo_save(mCr);
    if (layout.style().verticalOverflow == VerticalWrapMode::Truncate) {
        cairo_new_path(mCr);
        cairo_rectangle(mCr, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(mCr);
    }
    // Pango lays text out with y down, so the origin moves to the rect's top left corner and y is
    // flipped: for a rect {10, 20, 100, 50} it is (10, 70).
    cairo_translate(mCr, rect.x, rect.yMax());
    cairo_scale(mCr, 1, -1);
    const Vector2 offset = layout.origin();
    cairo_move_to(mCr, offset.x, offset.y);
    SetSourceColor(layout.style().color);
    pango_cairo_show_layout(mCr, pl);
    cairo_restore(mCr);
}

// Text is set into a picture of its own pixels on the target, once for as long as the text, its box and its place
// stay, and the picture is what the list draws: drawing it costs one copy, and no thread but this one touches the
// text's layout. The picture holds the text at full strength; its alpha is applied as it is drawn.
void Painter::DrawTextPicture(TextLayout& layout, Rect rect) {
    const TextStyle& style = layout.style();
    const float alpha = std::clamp(style.color.a * mAlpha, 0.0f, 1.0f);
    if (alpha <= 0)
        return;
    PangoLayout* pl = layout.pango();
    const Vector2 origin = layout.origin();
    // The same placing as for a vector page, but as one matrix from layout units to target pixels,
    // used both to find the text's box and to draw the glyphs.
    cairo_matrix_t text = ToCairo(DeviceMatrix());
    cairo_matrix_translate(&text, rect.x, rect.yMax());
    cairo_matrix_scale(&text, 1, -1);
    // The ink and the lines' boxes together, so that every glyph's origin lies in the picture too.
    PangoRectangle ink, logical;
    pango_layout_get_extents(pl, &ink, &logical);
    const double lx0 = std::min(ink.x, logical.x), ly0 = std::min(ink.y, logical.y);
    const double lx1 = std::max(ink.x + ink.width, logical.x + logical.width);
    const double ly1 = std::max(ink.y + ink.height, logical.y + logical.height);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& [px, py] : {std::pair{lx0, ly0}, {lx1, ly0}, {lx1, ly1}, {lx0, ly1}}) {
        // Pango measures in units of 1/PANGO_SCALE, so the corners are divided back before they
        // are placed. All four are needed because the text may be turned.
        double x = origin.x + px / PANGO_SCALE, y = origin.y + py / PANGO_SCALE;
        cairo_matrix_transform_point(&text, &x, &y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // One pixel more on each side leaves room for smoothed edges. The box is cut to the target but
    // not to the clip, so a changed clip can use the same picture again.
    const PixelRect at = PixelRect::Around(x0 - 1, y0 - 1, x1 + 1, y1 + 1).Intersect({0, 0, mWidth, mHeight});
    if (at.empty())
        return;
    // Everything the picture is made from goes into the key, so the stamp beside it can stay
    // constant.
    PaintSignature key;
    key.Add(DeviceMatrix());
    AddStyle(key, style);
    key.Add(rect);
    key.Add(uint64_t(uint32_t(at.x)) << 32 | uint32_t(at.y));
    key.Add(uint64_t(uint32_t(at.width)) << 32 | uint32_t(at.height));
    const Surface picture = ShadedImageCache::Picture(key.value(), 1, [&] {
        // The picture's pixels stand where the target's do (a device offset), so the glyphs fall on the same
        // pixels as they would drawn straight onto the target.
        Surface out(at.width, at.height);
        cairo_surface_set_device_offset(out.get(), -at.x, -at.y);
        cairo_t* cr = cairo_create(out.get());
        cairo_set_matrix(cr, &text);
        cairo_move_to(cr, origin.x, origin.y);
        cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, 1.0);
        pango_cairo_show_layout(cr, pl);
        cairo_destroy(cr);
        // Taken back because the finished picture is placed by the pattern matrix below; with
        // both, it would be shifted twice.
        cairo_surface_set_device_offset(out.get(), 0, 0);
        out.Flush();
        return out;
    });
    mList->Save();
    // The rect is in local units, so this clip must be set before the matrix becomes the identity.
    if (style.verticalOverflow == VerticalWrapMode::Truncate) {
        mList->NewPath();
        mList->Rectangle(rect.x, rect.y, rect.width, rect.height);
        mList->Clip();
    }
    mList->IdentityMatrix();
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, -at.x, -at.y);
    mList->SetSource(picture, place, CAIRO_EXTEND_NONE, CAIRO_FILTER_NEAREST);
    mList->NewPath();
    mList->Rectangle(at.x, at.y, at.width, at.height);
    FillPath(alpha);
    mList->Restore();
    End(at);
}

// Finishes a clip whose calls are already in the list. It must run while mItem still holds the
// clip's request and mList is still the list those calls went to. The range of calls is kept so
// that a mask's group can repeat it.
void Painter::PushClipEntry(Clip clip, size_t firstCall, PixelRect bounds) {
    clip.bounds = bounds.Intersect(clipBounds());
    PaintSignature hash;
    hash.Add(clipHash());
    hash.Add(mItem.value());
    clip.hash = hash.value();
    clip.list = mList;
    clip.firstCall = firstCall;
    clip.endCall = mList->callCount();
    // The bounds are empty because a clip paints nothing itself; a changed clip shows up through
    // the hashes of the items drawn under it.
    mList->EndItem(clip.hash, {});
    mClips.push_back(std::move(clip));
}

// The call count is taken before Begin, so the range kept for the clip also includes its matrix.
// When only hashing there is no list, but an entry is still pushed to keep pushes and pops paired.
// The Save here is undone by PopClip.
void Painter::PushClipRect(Rect rect) {
    const size_t first = mList ? mList->callCount() : 0;
    Begin(10).Add(rect);
    if (recording()) {
        mClips.push_back({});
        return;
    }
    mList->Save();
    mList->NewPath();
    // With a matrix that cannot be used the clip becomes empty, so everything up to the pop is
    // hidden instead of being drawn unclipped.
    if (mDegenerate) {
        mList->IdentityMatrix();
        mList->Rectangle(0, 0, 0, 0);
    } else {
        mList->Rectangle(rect.x, rect.y, rect.width, rect.height);
    }
    mList->Clip();
    PushClipEntry({}, first, DeviceBounds(rect));
}

void Painter::PushClipRoundedRect(Rect rect, float radius) {
    const size_t first = mList ? mList->callCount() : 0;
    PaintSignature& s = Begin(11);
    s.Add(rect), s.Add(radius);
    if (recording()) {
        mClips.push_back({});
        return;
    }
    mList->Save();
    if (mDegenerate) {
        mList->NewPath();
        mList->IdentityMatrix();
        mList->Rectangle(0, 0, 0, 0);
    } else {
        RoundedRectPath(rect, radius);
    }
    mList->Clip();
    PushClipEntry({}, first, DeviceBounds(rect));
}

void Painter::PushClipPolygon(std::span<const Vector2> points) {
    const size_t first = mList ? mList->callCount() : 0;
    PaintSignature& s = Begin(12);
    for (const Vector2& p : points)
        s.Add(p.x), s.Add(p.y);
    s.Add(static_cast<uint64_t>(points.size()));
    if (recording()) {
        mClips.push_back({});
        return;
    }
    mList->Save();
    // Fewer than three points enclose nothing, so they hide everything, just as a degenerate
    // matrix does.
    if (mDegenerate || points.size() < 3) {
        mList->NewPath();
        mList->IdentityMatrix();
        mList->Rectangle(0, 0, 0, 0);
    } else {
        PolygonPath(points);
    }
    mList->Clip();
    PushClipEntry({}, first, points.size() < 3 ? PixelRect{} : DeviceBounds(BoundsOf(points)));
}

// Draws the mask into a picture of its own at once, then sends what follows to a group that
// PopClip paints through that mask. The box is the rect's pixels within the clip and the target,
// rounded outwards: 10.3 to 20.6 becomes 10 to 21. With an empty box no mask is made, and PopClip
// drops the group.
void Painter::PushMask(Rect localBounds, const std::function<void(Painter&)>& drawMask, size_t firstCall) {
    Clip clip;
    clip.isMask = true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!mDegenerate) {
        const Matrix2D dev = DeviceMatrix();
        const Vector2 corners[4] = {
            dev.MultiplyPoint(localBounds.min()), dev.MultiplyPoint({localBounds.xMax(), localBounds.y}),
            dev.MultiplyPoint(localBounds.max()), dev.MultiplyPoint({localBounds.x, localBounds.yMax()})};
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Vector2& c : corners) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        // Within the current clip, so the mask never exceeds what can be seen.
        const PixelRect seen = clipBounds();
        x0 = std::max<int>(static_cast<int>(std::floor(std::max<double>(minX, seen.x))), 0);
        y0 = std::max<int>(static_cast<int>(std::floor(std::max<double>(minY, seen.y))), 0);
        x1 = std::min<int>(static_cast<int>(std::ceil(std::min<double>(maxX, seen.right()))), mWidth);
        y1 = std::min<int>(static_cast<int>(std::ceil(std::min<double>(maxY, seen.bottom()))), mHeight);
    }
    mList->Save();
    mList->IdentityMatrix();
    mList->NewPath();
    if (x1 > x0 && y1 > y0) {
        clip.mask = Surface(x1 - x0, y1 - y0);
        clip.x = x0;
        clip.y = y0;
        // The mask painter's view: world -> mask pixels (y up), the same mapping as ours shifted to the box.
        const float mh = static_cast<float>(y1 - y0);
        // The mask painter puts its own flip, equal to maskFlip, in front of this view, and the
        // two cancel out. What remains is this painter's device matrix shifted by the box's
        // corner, so the mask lines up with the target pixel for pixel.
        const Matrix2D flip{1, 0, 0, -1, 0, static_cast<float>(mHeight)};
        const Matrix2D maskFlip{1, 0, 0, -1, 0, mh};
        const Matrix2D shift{1, 0, 0, 1, -static_cast<float>(x0), -static_cast<float>(y0)};
        {
            // The block matters: the mask's pixels are drawn only when maskPainter is destroyed at
            // its end.
            Painter maskPainter(clip.mask, maskFlip * shift * flip * mView);
            maskPainter.SetTransform(mLocal);
            drawMask(maskPainter);
        }
        mList->Rectangle(x0, y0, x1 - x0, y1 - y0);
    } else {
        mList->Rectangle(0, 0, 0, 0);
    }
    mList->Clip();
    const PixelRect box = x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
    if (mCr) {
        cairo_push_group(mCr);
        PushClipEntry(std::move(clip), firstCall, box);
        return;
    }
    // What is drawn until the pop goes to a list of its own, drawn as one picture then, starting with the clips
    // around it as a group would.
    auto group = std::make_unique<PaintList>(mWidth, mHeight);
    // An open clip's calls may lie in different lists when masks are nested, so each entry names
    // its own list. The last Append adds this mask's box, which is not on the stack yet.
    for (const Clip& around : mClips)
        group->Append(*around.list, around.firstCall, around.endCall);
    group->Append(*mList, firstCall, mList->callCount());
    clip.group = std::move(group);
    // The switch to the group comes last, since PushClipEntry must still record and close this
    // clip in the outer list.
    clip.outer = mList;
    PushClipEntry(std::move(clip), firstCall, box);
    mList = mClips.back().group.get();
}

void Painter::PushClipSprite(const Sprite* sprite, Rect rect, const SpriteDraw& how) {
    const size_t first = mList ? mList->callCount() : 0;
    PaintSignature& s = Begin(13);
    RecordSprite(s, sprite, how);
    s.Add(rect);
    if (recording()) {
        mClips.push_back({});
        return;
    }
    // Drawn in white, so only the sprite's alpha shapes the mask, which is all cairo reads from
    // one.
    PushMask(
        rect, [&](Painter& p) { p.DrawSprite(sprite, rect, Color::white(), how); }, first);
}

void Painter::PushClipTexture(Texture* texture, Rect rect, Rect uvRect) {
    const size_t first = mList ? mList->callCount() : 0;
    PaintSignature& s = Begin(14);
    RecordTexture(s, texture, uvRect, nullptr);
    s.Add(rect);
    if (recording()) {
        mClips.push_back({});
        return;
    }
    PushMask(
        rect, [&](Painter& p) { p.DrawTexture(texture, rect, uvRect); }, first);
}

// The entry leaves the stack before End is called, so the pop's item has the bounds and hash of
// the clips around it. A pop without a push is ignored.
void Painter::PopClip() {
    if (mClips.empty())
        return;
    Clip clip = std::move(mClips.back());
    mClips.pop_back();
    Begin(15);
    if (recording())
        return;
    PixelRect drawn;
    if (clip.isMask && mCr) {
        cairo_pop_group_to_source(mCr);
        // The mask's place is given in target pixels, so the local matrix must be out of the way.
        cairo_identity_matrix(mCr);
        if (clip.mask)
            cairo_mask_surface(mCr, clip.mask.get(), clip.x, clip.y);
    } else if (clip.isMask) {
        // Back to the outer list first: the calls below belong there, while the group stays alive
        // in `clip` until it has been drawn.
        mList = clip.outer;
        if (clip.mask) {
            // The group's picture covers the mask's box, drawn with the box's pixels where the target has them.
            Surface picture(clip.mask.width(), clip.mask.height());
            // With this offset the group's calls keep their target coordinates: target pixel
            // (clip.x, clip.y) becomes the picture's (0, 0). It is taken back before the picture
            // is used as a source.
            cairo_surface_set_device_offset(picture.get(), -clip.x, -clip.y);
            clip.group->Draw(picture);
            cairo_surface_set_device_offset(picture.get(), 0, 0);
            mList->IdentityMatrix();
            mList->SetSourceSurface(picture, clip.x, clip.y);
            mList->MaskSurface(clip.mask, clip.x, clip.y);
            // The pop's item stands for all that was drawn inside the mask, so the group's hash
            // has to be in it; otherwise a change in there would leave the box looking unchanged.
            mItem.Add(clip.group->hash());
            drawn = {clip.x, clip.y, clip.mask.width(), clip.mask.height()};
        }
    }
    // Undoes the Save of the matching push and with it the clip. A plain clip then closes an item
    // with empty bounds, as it painted nothing.
    mList->Restore();
    End(drawn);
}

// Alphas multiply as they nest: 0.5 inside 0.5 draws at 0.25. The old value is stacked rather than
// divided out later, so it comes back exactly, even after an alpha of 0.
void Painter::PushAlpha(float alpha) {
    mAlphaStack.push_back(mAlpha);
    mAlpha *= std::clamp(alpha, 0.0f, 1.0f);
}

void Painter::PopAlpha() {
    if (mAlphaStack.empty())
        return;
    mAlpha = mAlphaStack.back();
    mAlphaStack.pop_back();
}

}  // namespace graphics
