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
cairo_matrix_t ToCairo(const Matrix2D& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

bool IsWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

// Maps the unit square onto `r`, as an affine matrix.
Matrix2D FromUnit(Rect r) {
    return {r.width, 0, 0, r.height, r.x, r.y};
}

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
void PaintSignature::Add(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char ch : text)
        h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001b3ull;
    Add(h);
    Add(static_cast<uint64_t>(text.size()));
}

Painter::Painter(const Surface& target, Matrix2D view) : mTarget(target), mView(view) {
    mCr = cairo_create(target.get());
    mWidth = target.width();
    mHeight = target.height();
    ApplyMatrix();
}

Painter::Painter(PaintSignature& signature, int width, int height, Matrix2D view)
    : mSignature(&signature), mWidth(width), mHeight(height), mView(view) {
    signature.Add(static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
    ApplyMatrix();
}

Painter::Painter(VectorTarget& target, int width, int height, Matrix2D view)
    : mVector(&target), mWidth(width), mHeight(height), mView(view) {
    mCr = cairo_create(target.surface());
    ApplyMatrix();
}

Painter::~Painter() {
    while (!mClips.empty())
        PopClip();
    if (mCr)
        cairo_destroy(mCr);
    mTarget.Flush();
}

bool Painter::Record(uint64_t op) {
    if (!mSignature)
        return false;
    mSignature->Add(op);
    mSignature->Add(DeviceMatrix());
    mSignature->Add(mAlpha);
    mSignature->Add(static_cast<uint64_t>(mDegenerate));
    return true;
}

void Painter::RecordSprite(const Sprite* sprite, const SpriteDraw& how) {
    PaintSignature& s = *mSignature;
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
    s.Add(static_cast<uint64_t>(how.type) << 8 | static_cast<uint64_t>(how.fillMethod) << 4 |
          static_cast<uint64_t>(how.preserveAspect) << 2 | static_cast<uint64_t>(how.fillCenter) << 1 |
          static_cast<uint64_t>(how.fillClockwise));
    s.Add(how.fillAmount);
    s.Add(static_cast<uint64_t>(static_cast<uint32_t>(how.fillOrigin)));
    s.Add(how.referencePixelsPerUnit);
    s.Add(how.pixelsPerUnitMultiplier);
}

void Painter::RecordTexture(Texture* texture, Rect uvRect, const Material* material) {
    PaintSignature& s = *mSignature;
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

void Painter::SetView(const Matrix2D& view) {
    mView = view;
    ApplyMatrix();
}

void Painter::SetTransform(const Matrix2D& localToWorld) {
    mLocal = localToWorld;
    ApplyMatrix();
}

Matrix2D Painter::DeviceMatrix() const {
    const Matrix2D flip{1, 0, 0, -1, 0, static_cast<float>(mHeight)};
    return flip * mView * mLocal;
}

void Painter::ApplyMatrix() {
    const Matrix2D m = DeviceMatrix();
    mDegenerate = !(std::fabs(m.Determinant()) > 1e-12f) || !std::isfinite(m.tx) || !std::isfinite(m.ty);
    if (mDegenerate || !mCr)
        return;
    cairo_matrix_t c = ToCairo(m);
    cairo_set_matrix(mCr, &c);
}

void Painter::SetSourceColor(Color c) {
    cairo_set_source_rgba(mCr, c.r, c.g, c.b, std::clamp(c.a * mAlpha, 0.0f, 1.0f));
}

void Painter::Clear(Color color) {
    if (Record(1)) {
        mSignature->Add(color);
        return;
    }
    cairo_save(mCr);
    cairo_reset_clip(mCr);
    cairo_set_operator(mCr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(mCr, color.r, color.g, color.b, color.a);
    cairo_paint(mCr);
    cairo_restore(mCr);
}

void Painter::FillRect(Rect r, Color color) {
    if (Record(2)) {
        mSignature->Add(r), mSignature->Add(color);
        return;
    }
    if (mDegenerate)
        return;
    cairo_new_path(mCr);
    cairo_rectangle(mCr, r.x, r.y, r.width, r.height);
    SetSourceColor(color);
    cairo_fill(mCr);
}

void Painter::RoundedRectPath(Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    cairo_new_path(mCr);
    if (radius <= 0) {
        cairo_rectangle(mCr, r.x, r.y, r.width, r.height);
        return;
    }
    const double x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax(), q = M_PI / 2;
    cairo_arc(mCr, x1 - radius, y0 + radius, radius, -q, 0);
    cairo_arc(mCr, x1 - radius, y1 - radius, radius, 0, q);
    cairo_arc(mCr, x0 + radius, y1 - radius, radius, q, 2 * q);
    cairo_arc(mCr, x0 + radius, y0 + radius, radius, 2 * q, 3 * q);
    cairo_close_path(mCr);
}

void Painter::FillRoundedRect(Rect r, float radius, Color color) {
    if (Record(3)) {
        mSignature->Add(r), mSignature->Add(radius), mSignature->Add(color);
        return;
    }
    if (mDegenerate)
        return;
    RoundedRectPath(r, radius);
    SetSourceColor(color);
    cairo_fill(mCr);
}

void Painter::FillEllipse(Rect r, Color color) {
    if (Record(4)) {
        mSignature->Add(r), mSignature->Add(color);
        return;
    }
    if (mDegenerate || r.width <= 0 || r.height <= 0)
        return;
    cairo_new_path(mCr);
    cairo_save(mCr);
    cairo_translate(mCr, r.x + r.width * 0.5, r.y + r.height * 0.5);
    cairo_scale(mCr, r.width * 0.5, r.height * 0.5);
    cairo_arc(mCr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(mCr);
    SetSourceColor(color);
    cairo_fill(mCr);
}

void Painter::PolygonPath(std::span<const Vector2> points) {
    cairo_new_path(mCr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(mCr, points[i].x, points[i].y);
        } else {
            cairo_line_to(mCr, points[i].x, points[i].y);
        }
    }
    cairo_close_path(mCr);
}

void Painter::FillPolygon(std::span<const Vector2> points, Color color) {
    if (Record(5)) {
        for (const Vector2& p : points)
            mSignature->Add(p.x), mSignature->Add(p.y);
        mSignature->Add(static_cast<uint64_t>(points.size()));
        mSignature->Add(color);
        return;
    }
    if (mDegenerate || points.size() < 3)
        return;
    PolygonPath(points);
    SetSourceColor(color);
    cairo_fill(mCr);
}

void Painter::StrokeRect(Rect r, float lineWidth, Color color) {
    if (Record(6)) {
        mSignature->Add(r), mSignature->Add(lineWidth), mSignature->Add(color);
        return;
    }
    if (mDegenerate)
        return;
    cairo_new_path(mCr);
    cairo_rectangle(mCr, r.x, r.y, r.width, r.height);
    cairo_set_line_width(mCr, lineWidth);
    SetSourceColor(color);
    cairo_stroke(mCr);
}

void Painter::StrokeRoundedRect(Rect r, float radius, float lineWidth, Color color) {
    if (Record(17)) {
        mSignature->Add(r), mSignature->Add(radius), mSignature->Add(lineWidth), mSignature->Add(color);
        return;
    }
    if (mDegenerate)
        return;
    RoundedRectPath(r, radius);
    cairo_set_line_width(mCr, lineWidth);
    SetSourceColor(color);
    cairo_stroke(mCr);
}

void Painter::DrawPicture(const Surface& picture, uint64_t stamp, Rect dst, Rect uv, int quarterTurns, bool mirror,
                          float alpha, bool smooth, bool repeat) {
    if (mDegenerate || !picture || dst.width == 0 || dst.height == 0 || alpha <= 0)
        return;
    // Local point -> texture uv (y up): unit square of dst, then the uv window, then undo the turn and
    // the mirror that drawing applies.
    Matrix2D toUnit = FromUnit(dst).Inverse();
    Matrix2D window = FromUnit(uv);
    Matrix2D unturn;  // counter-clockwise quarter turns about the centre
    for (int i = 0; i < quarterTurns; ++i)
        unturn = Matrix2D{0, 1, -1, 0, 1, 0} * unturn;
    Matrix2D unmirror = mirror ? Matrix2D{1, 0, 0, -1, 0, 1} : Matrix2D{};
    Matrix2D toTexUv = unmirror * unturn * window * toUnit;

    // Shrink the picture first when it is drawn at less than half size, so bilinear sampling stays smooth.
    Surface pic = picture;
    if (smooth && !mVector) {
        const Matrix2D dev = DeviceMatrix();
        const float devW = (dev.MultiplyVector({dst.width, 0})).magnitude();
        const float devH = (dev.MultiplyVector({0, dst.height})).magnitude();
        const bool swapped = quarterTurns % 2 == 1;
        const float texW = std::fabs(uv.width) * picture.width(), texH = std::fabs(uv.height) * picture.height();
        const float ratio =
            std::min((swapped ? devH : devW) / std::max(texW, 1.0f), (swapped ? devW : devH) / std::max(texH, 1.0f));
        int levels = 0;
        for (float r = ratio; r < 0.5f && levels < 6; r *= 2)
            ++levels;
        if (levels > 0)
            pic = ShadedImageCache::Reduced(picture, stamp, levels);
    }
    const Matrix2D toPixels{static_cast<float>(pic.width()),   0, 0,
                            -static_cast<float>(pic.height()), 0, static_cast<float>(pic.height())};
    const Matrix2D userToPattern = toPixels * toTexUv;
    if (!(std::fabs(userToPattern.Determinant()) > 1e-12f))
        return;
    if (mArt && !repeat) {
        DrawArt(userToPattern, dst, pic.width(), pic.height(), alpha);
        return;
    }

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pic.get());
    cairo_matrix_t pm = ToCairo(userToPattern);
    cairo_pattern_set_matrix(pattern, &pm);
    // A vector surface stores a padded picture as a new image, without the photo's JPEG bytes: it takes the
    // picture whole, clipped to the rect.
    cairo_pattern_set_extend(pattern, repeat ? CAIRO_EXTEND_REPEAT : (mVector ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD));
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_save(mCr);
    cairo_set_source(mCr, pattern);
    cairo_new_path(mCr);
    cairo_rectangle(mCr, dst.x, dst.y, dst.width, dst.height);
    const float a = std::clamp(alpha * mAlpha, 0.0f, 1.0f);
    if (a >= 1.0f) {
        cairo_fill(mCr);
    } else {
        cairo_clip(mCr);
        cairo_paint_with_alpha(mCr, a);
    }
    cairo_restore(mCr);
    cairo_pattern_destroy(pattern);
}

void Painter::DrawTexture(Texture* texture, Rect rect, Rect uvRect, Color color, const Material* material) {
    if (Record(7)) {
        RecordTexture(texture, uvRect, material);
        mSignature->Add(rect), mSignature->Add(color);
        return;
    }
    if (mDegenerate)
        return;
    if (!engine::IsAlive(texture) && material)
        texture = material->mainTexture();
    if (!engine::IsAlive(texture))
        return;
    Surface pic = ShadedImageCache::Shaded(texture, material);
    if (!pic)
        return;
    uint64_t stamp = texture->version() * 0x9e3779b97f4a7c15ull ^ (material ? material->shadingKey() : 0);
    float alpha = color.a;
    int turns = 0;
    bool mirror = false;
    if (const Shader* shader = material ? material->shader() : nullptr) {
        const auto& def = shader->definition();
        if (!def.drawAlphaProperty.empty())
            alpha *= material->GetFloat(def.drawAlphaProperty);
        if (def.orientsByRotationScale) {
            turns = Shader::QuarterTurns(material->GetFloat("_Rotation"));
            mirror = material->GetFloat("_Scale") < 0;
        }
    }
    if (!IsWhite(color)) {
        const engine::Color32 tint = engine::Color32::From(color);
        pic = ShadedImageCache::Tinted(pic, stamp, tint);
        stamp = stamp * 31 + ((uint64_t(tint.r) << 16) | (uint64_t(tint.g) << 8) | tint.b);
    }
    if (mVector)
        pic = mVector->Photo(pic);
    DrawPicture(pic, stamp, rect, uvRect, turns, mirror, alpha, texture->filterMode != FilterMode::Point);
}

void Painter::DrawSpriteSimple(const Sprite* sprite, const Surface& pic, uint64_t stamp, Rect rect, float alpha,
                               const SpriteDraw& how) {
    Texture2D* tex = sprite->texture();
    const Rect sr = sprite->rect();
    const Rect uv{sr.x / tex->width(), sr.y / tex->height(), sr.width / tex->width(), sr.height / tex->height()};
    const bool smooth = tex->filterMode != FilterMode::Point;
    if (how.type == ImageType::Sliced || (how.type == ImageType::Tiled && sprite->hasBorder())) {
        const SpriteBorder b = sprite->border();
        const float unit =
            how.referencePixelsPerUnit / (sprite->pixelsPerUnit() * std::max(how.pixelsPerUnitMultiplier, 1e-4f));
        float bl = b.left * unit, br = b.right * unit, bb = b.bottom * unit, bt = b.top * unit;
        // Borders wider than the rect shrink together so the corners still meet.
        if (bl + br > rect.width && bl + br > 0) {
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
        cairo_save(mCr);
        cairo_new_path(mCr);
        cairo_rectangle(mCr, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(mCr);
        cairo_set_antialias(mCr, CAIRO_ANTIALIAS_NONE);
        const float xs[4] = {rect.x, rect.x + bl, rect.xMax() - br, rect.xMax()};
        const float ys[4] = {rect.y, rect.y + bb, rect.yMax() - bt, rect.yMax()};
        const float us[4] = {sr.x, sr.x + b.left, sr.xMax() - b.right, sr.xMax()};
        const float vs[4] = {sr.y, sr.y + b.bottom, sr.yMax() - b.top, sr.yMax()};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !how.fillCenter)
                    continue;
                const Rect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                const Rect u{us[i] / tex->width(), vs[j] / tex->height(), (us[i + 1] - us[i]) / tex->width(),
                             (vs[j + 1] - vs[j]) / tex->height()};
                if (d.width <= 0 || d.height <= 0 || u.width <= 0 || u.height <= 0)
                    continue;
                DrawPicture(pic, stamp, d, u, 0, false, alpha, smooth);
            }
        }
        cairo_restore(mCr);
        return;
    }
    const bool wholeTexture = sr.x == 0 && sr.y == 0 && sr.width == tex->width() && sr.height == tex->height();
    if (how.type == ImageType::Tiled && wholeTexture) {
        // Tiles of the sprite's own size, starting at the rect's bottom-left corner.
        const float unit =
            how.referencePixelsPerUnit / (sprite->pixelsPerUnit() * std::max(how.pixelsPerUnitMultiplier, 1e-4f));
        const float tileW = sr.width * unit, tileH = sr.height * unit;
        DrawPicture(pic, stamp, rect, {0, 0, rect.width / tileW, rect.height / tileH}, 0, false, alpha, smooth, true);
        return;
    }
    const Rect dst = how.preserveAspect ? FitAspect(rect, sr.width / sr.height) : rect;
    DrawPicture(pic, stamp, dst, uv, 0, false, alpha, smooth);
}

void Painter::FillClipPath(Rect r, const SpriteDraw& how) {
    const float amount = std::clamp(how.fillAmount, 0.0f, 1.0f);
    cairo_new_path(mCr);
    switch (how.fillMethod) {
        case FillMethod::Horizontal: {
            const float w = r.width * amount;
            cairo_rectangle(mCr, how.fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height);
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount;
            cairo_rectangle(mCr, r.x, how.fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h);
            return;
        }
        default:
            break;
    }
    const int o = ((how.fillOrigin % 4) + 4) % 4;
    Vector2 centre;
    double sweep, startCw;  // degrees, counter-clockwise from +x (y up)
    if (how.fillMethod == FillMethod::Radial90) {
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
    if (how.fillClockwise) {
        from = startCw - sweep * amount;
        to = startCw;
    } else {
        from = sweep == 360 ? startCw : startCw - sweep;
        to = from + sweep * amount;
    }
    const double radius = (std::fabs(r.width) + std::fabs(r.height)) * 2.0;
    cairo_move_to(mCr, centre.x, centre.y);
    cairo_arc(mCr, centre.x, centre.y, radius, from * M_PI / 180, to * M_PI / 180);
    cairo_close_path(mCr);
}

void Painter::DrawSprite(const Sprite* sprite, Rect rect, Color color, const SpriteDraw& how) {
    if (Record(8)) {
        RecordSprite(sprite, how);
        mSignature->Add(rect), mSignature->Add(color);
        return;
    }
    if (mDegenerate || !engine::IsAlive(sprite) || !engine::IsAlive(sprite->texture()))
        return;
    Texture2D* tex = sprite->texture();
    Surface pic = tex->surface();
    uint64_t stamp = tex->version();
    // A vector painter draws art from SVG itself, tinted as it draws; only pictures are tinted here.
    struct ArtScope {
        Painter& painter;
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
        if (how.fillAmount <= 0)
            return;
        const Rect sr = sprite->rect();
        const Rect dst = how.preserveAspect ? FitAspect(rect, sr.width / sr.height) : rect;
        cairo_save(mCr);
        if (how.fillAmount < 1) {
            FillClipPath(dst, how);
            cairo_clip(mCr);
        }
        SpriteDraw simple = how;
        simple.type = ImageType::Simple;
        simple.preserveAspect = false;
        DrawSpriteSimple(sprite, pic, stamp, dst, color.a, simple);
        cairo_restore(mCr);
        return;
    }
    DrawSpriteSimple(sprite, pic, stamp, rect, color.a, how);
}

void Painter::DrawArt(const Matrix2D& userToPattern, Rect dst, int width, int height, float alpha) {
    const float a = std::clamp(alpha * mAlpha, 0.0f, 1.0f);
    if (a <= 0)
        return;
    cairo_save(mCr);
    cairo_new_path(mCr);
    cairo_rectangle(mCr, dst.x, dst.y, dst.width, dst.height);
    cairo_clip(mCr);
    cairo_matrix_t toArt = ToCairo(userToPattern.Inverse());
    cairo_transform(mCr, &toArt);
    const bool tinted = !IsWhite(mArtTint);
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

void Painter::DrawSurface(const Surface& picture, uint64_t stamp, Rect rect) {
    if (Record(16)) {
        mSignature->Add(stamp), mSignature->Add(rect);
        return;
    }
    DrawPicture(picture, stamp, rect, {0, 0, 1, 1}, 0, false, 1.0f, true);
}

void Painter::DrawText(TextLayout& layout, Rect rect) {
    if (Record(9)) {
        const TextStyle& st = layout.style();
        PaintSignature& s = *mSignature;
        s.Add(st.text), s.Add(st.font), s.Add(st.fontSize), s.Add(st.color), s.Add(st.lineSpacing);
        s.Add(st.minSize), s.Add(st.maxSize);
        s.Add(static_cast<uint64_t>(st.alignment) << 8 | static_cast<uint64_t>(st.horizontalOverflow) << 6 |
              static_cast<uint64_t>(st.verticalOverflow) << 4 | static_cast<uint64_t>(st.bold) << 3 |
              static_cast<uint64_t>(st.italic) << 2 | static_cast<uint64_t>(st.richText) << 1 |
              static_cast<uint64_t>(st.bestFit));
        s.Add(rect);
        return;
    }
    if (mDegenerate)
        return;
    layout.Update(layout.style(), rect.size());
    if (layout.style().text.empty())
        return;
    PangoLayout* pl = layout.pango();
    if (!pl)
        return;
    cairo_save(mCr);
    if (layout.style().verticalOverflow == VerticalWrapMode::Truncate) {
        cairo_new_path(mCr);
        cairo_rectangle(mCr, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(mCr);
    }
    cairo_translate(mCr, rect.x, rect.yMax());
    cairo_scale(mCr, 1, -1);
    const Vector2 offset = layout.origin();
    cairo_move_to(mCr, offset.x, offset.y);
    SetSourceColor(layout.style().color);
    pango_cairo_show_layout(mCr, pl);
    cairo_restore(mCr);
}

void Painter::PushClipRect(Rect rect) {
    if (Record(10)) {
        mSignature->Add(rect);
        mClips.push_back({});
        return;
    }
    cairo_save(mCr);
    mClips.push_back({});
    cairo_new_path(mCr);
    if (mDegenerate) {
        cairo_identity_matrix(mCr);
        cairo_rectangle(mCr, 0, 0, 0, 0);
    } else {
        cairo_rectangle(mCr, rect.x, rect.y, rect.width, rect.height);
    }
    cairo_clip(mCr);
}

void Painter::PushClipRoundedRect(Rect rect, float radius) {
    if (Record(11)) {
        mSignature->Add(rect), mSignature->Add(radius);
        mClips.push_back({});
        return;
    }
    cairo_save(mCr);
    mClips.push_back({});
    if (mDegenerate) {
        cairo_new_path(mCr);
        cairo_identity_matrix(mCr);
        cairo_rectangle(mCr, 0, 0, 0, 0);
    } else {
        RoundedRectPath(rect, radius);
    }
    cairo_clip(mCr);
}

void Painter::PushClipPolygon(std::span<const Vector2> points) {
    if (Record(12)) {
        for (const Vector2& p : points)
            mSignature->Add(p.x), mSignature->Add(p.y);
        mSignature->Add(static_cast<uint64_t>(points.size()));
        mClips.push_back({});
        return;
    }
    cairo_save(mCr);
    mClips.push_back({});
    if (mDegenerate || points.size() < 3) {
        cairo_new_path(mCr);
        cairo_identity_matrix(mCr);
        cairo_rectangle(mCr, 0, 0, 0, 0);
    } else {
        PolygonPath(points);
    }
    cairo_clip(mCr);
}

void Painter::PushMask(Rect localBounds, const std::function<void(Painter&)>& drawMask) {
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
        double cx0, cy0, cx1, cy1;  // the current clip, so the mask never exceeds what can be seen
        cairo_save(mCr);
        cairo_identity_matrix(mCr);
        cairo_clip_extents(mCr, &cx0, &cy0, &cx1, &cy1);
        cairo_restore(mCr);
        x0 = std::max<int>(static_cast<int>(std::floor(std::max<double>(minX, cx0))), 0);
        y0 = std::max<int>(static_cast<int>(std::floor(std::max<double>(minY, cy0))), 0);
        x1 = std::min<int>(static_cast<int>(std::ceil(std::min<double>(maxX, cx1))), mWidth);
        y1 = std::min<int>(static_cast<int>(std::ceil(std::min<double>(maxY, cy1))), mHeight);
    }
    cairo_save(mCr);
    cairo_identity_matrix(mCr);
    cairo_new_path(mCr);
    if (x1 > x0 && y1 > y0) {
        clip.mask = Surface(x1 - x0, y1 - y0);
        clip.x = x0;
        clip.y = y0;
        // The mask painter's view: world -> mask pixels (y up), the same mapping as ours shifted to the box.
        const float mh = static_cast<float>(y1 - y0);
        const Matrix2D flip{1, 0, 0, -1, 0, static_cast<float>(mHeight)};
        const Matrix2D maskFlip{1, 0, 0, -1, 0, mh};
        const Matrix2D shift{1, 0, 0, 1, -static_cast<float>(x0), -static_cast<float>(y0)};
        {
            Painter maskPainter(clip.mask, maskFlip * shift * flip * mView);
            maskPainter.SetTransform(mLocal);
            drawMask(maskPainter);
        }
        cairo_rectangle(mCr, x0, y0, x1 - x0, y1 - y0);
    } else {
        cairo_rectangle(mCr, 0, 0, 0, 0);
    }
    cairo_clip(mCr);
    if (!mDegenerate)
        ApplyMatrix();
    cairo_push_group(mCr);
    mClips.push_back(std::move(clip));
}

void Painter::PushClipSprite(const Sprite* sprite, Rect rect, const SpriteDraw& how) {
    if (Record(13)) {
        RecordSprite(sprite, how);
        mSignature->Add(rect);
        mClips.push_back({});
        return;
    }
    PushMask(rect, [&](Painter& p) { p.DrawSprite(sprite, rect, Color::white(), how); });
}

void Painter::PushClipTexture(Texture* texture, Rect rect, Rect uvRect) {
    if (Record(14)) {
        RecordTexture(texture, uvRect, nullptr);
        mSignature->Add(rect);
        mClips.push_back({});
        return;
    }
    PushMask(rect, [&](Painter& p) { p.DrawTexture(texture, rect, uvRect); });
}

void Painter::PopClip() {
    if (mClips.empty())
        return;
    Clip clip = std::move(mClips.back());
    mClips.pop_back();
    if (Record(15))
        return;
    if (clip.isMask) {
        cairo_pop_group_to_source(mCr);
        cairo_identity_matrix(mCr);
        if (clip.mask)
            cairo_mask_surface(mCr, clip.mask.get(), clip.x, clip.y);
    }
    cairo_restore(mCr);
    ApplyMatrix();
}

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
