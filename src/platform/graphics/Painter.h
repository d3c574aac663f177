#pragma once
// Immediate-mode drawing onto a target, the one way components put pictures on it.
//
// How a UI component draws: the Renderer runs the render passes of every camera (and the screen overlay
// passes) with a Painter bound to the target, whose view matrix already maps world or canvas units (y up) to
// the target's pixels. A graphic sets its local-to-world matrix and draws in its local coordinates, y up,
// for example a RectTransform's rect:
//
//     painter.SetTransform(rectTransform->LocalToWorldMatrix());
//     painter.DrawSprite(sprite, rectTransform->rect(), color, SpriteDraw::Sliced());
//     painter.DrawTexture(texture, rect, uvRect, color, material);   // raw image through its shader, cached
//     painter.DrawText(mLayout, rect);                               // mLayout: a TextLayout kept by value
//
// A Mask pushes its shape before its children and pops it after them (PushClipRect, PushClipRoundedRect,
// PushClipPolygon, or PushClipSprite for the alpha of an image); masks nest. A CanvasGroup wraps its subtree
// in PushAlpha/PopAlpha; alphas multiply. Every Push must be matched by its Pop; the Painter restores the
// context when it is destroyed even if they are not.
//
// A painter over a surface (or a PaintList) does not draw at once: it keeps the cairo calls, with every picture they
// need made ready (shaded, shrunk, text set into a picture), in a PaintList that is drawn when the painter is
// destroyed (or by whoever owns the list), on several threads when the target is large. Each drawing request is
// one item of the list, so that the next frame can tell which parts of the target changed.
//
// A vector painter (built over a VectorTarget, a PDF page) draws the same calls as paths where it can: sprites
// whose texture came from SVG are drawn from the document (VectorArt), pictures at their own resolution, photos
// as JPEG through the target, text as text.
//
// A recording painter (built over a PaintSignature instead of a surface) draws nothing: it folds every call,
// with the matrix, alpha and clip state it would be drawn with, into the signature. Two frames whose
// signatures are equal paint the same pixels, which lets the Renderer keep a still frame as it is.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Matrix2D.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/graphics/PaintList.h"
#include "platform/graphics/PixelRect.h"
#include "platform/graphics/SpriteDraw.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class Material;
class Sprite;
class Texture;
class TextLayout;
class VectorArt;
class VectorTarget;

// A running hash of drawing calls and of the state they depend on.
class PaintSignature {
public:
    void Add(uint64_t value) {
        mHash = (mHash ^ value) * 0x100000001b3ull;
        mHash ^= mHash >> 29;
    }
    void Add(float value);
    void Add(const void* identity) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(identity))); }
    void Add(engine::Color color);
    void Add(engine::Rect rect);
    void Add(const engine::Matrix2D& m);
    void Add(std::string_view text);
    uint64_t value() const { return mHash; }

private:
    uint64_t mHash = 0xcbf29ce484222325ull;
};

class Painter {
public:
    // `view` maps world (or canvas) units, y up, to target pixels with the origin at the bottom-left. The target
    // holds the drawing once the painter is destroyed. When the target is a RenderTexture's surface, call its
    // MarkChanged() after drawing (the Renderer does so for cameras).
    Painter(const Surface& target, engine::Matrix2D view = {});
    // A painter that adds its calls to `list` (for a target of the list's size), which its owner draws.
    Painter(PaintList& list, engine::Matrix2D view = {});
    // A recording painter for a target of `width` x `height` pixels: adds every call to `signature`.
    Painter(PaintSignature& signature, int width, int height, engine::Matrix2D view = {});
    // A vector painter on the target's current page of `width` x `height` units (PDF points); `view` maps world
    // units to them with the origin at the page's bottom-left.
    Painter(VectorTarget& target, int width, int height, engine::Matrix2D view = {});
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int targetWidth() const { return mWidth; }
    int targetHeight() const { return mHeight; }
    const engine::Matrix2D& view() const { return mView; }
    void SetView(const engine::Matrix2D& view);
    // The current graphic's local-to-world matrix; drawing coordinates are local to it.
    void SetTransform(const engine::Matrix2D& localToWorld);
    const engine::Matrix2D& transform() const { return mLocal; }

    // Replaces every pixel of the target (ignores clip and alpha).
    void Clear(engine::Color color);
    void FillRect(engine::Rect rect, engine::Color color);
    void FillRoundedRect(engine::Rect rect, float radius, engine::Color color);
    void FillEllipse(engine::Rect rect, engine::Color color);
    void FillPolygon(std::span<const engine::Vector2> points, engine::Color color);
    void StrokeRect(engine::Rect rect, float lineWidth, engine::Color color);
    // A rounded rectangle's outline, the line centred on the rectangle's edge.
    void StrokeRoundedRect(engine::Rect rect, float radius, float lineWidth, engine::Color color);

    // The sprite's picture in `rect`, tinted by `color` (multiplied).
    void DrawSprite(const Sprite* sprite, engine::Rect rect, engine::Color color, const SpriteDraw& how = {});
    // The part `uvRect` (normalised, y up) of the texture in `rect`, through the material's shader when one
    // is given; the shaded picture is cached until the texture or material changes.
    void DrawTexture(Texture* texture, engine::Rect rect, engine::Rect uvRect = {0, 0, 1, 1},
                     engine::Color color = engine::Color::white(), const Material* material = nullptr);
    // The layout's text in `rect` (updating the layout for the rect's size when needed).
    void DrawText(TextLayout& layout, engine::Rect rect);
    // A picture (premultiplied, top row first) stretched over `rect`, smoothly; `stamp` names its content, so
    // a picture drawn at a fraction of its size is shrunk once and reused while the stamp stays.
    void DrawSurface(const Surface& picture, uint64_t stamp, engine::Rect rect);

    void PushClipRect(engine::Rect rect);
    void PushClipRoundedRect(engine::Rect rect, float radius);
    void PushClipPolygon(std::span<const engine::Vector2> points);
    // Clips to the alpha of the sprite as DrawSprite would draw it (soft edges stay soft).
    void PushClipSprite(const Sprite* sprite, engine::Rect rect, const SpriteDraw& how = {});
    void PushClipTexture(Texture* texture, engine::Rect rect, engine::Rect uvRect = {0, 0, 1, 1});
    void PopClip();
    int clipDepth() const { return static_cast<int>(mClips.size()); }

    void PushAlpha(float alpha);
    void PopAlpha();
    float alpha() const { return mAlpha; }
    // Local coordinates of the current transform to target pixels (origin top-left).
    engine::Matrix2D deviceMatrix() const { return DeviceMatrix(); }

    bool recording() const { return mSignature != nullptr; }
    bool vector() const { return mVector != nullptr; }

private:
    struct Clip {
        bool isMask = false;
        Surface mask;  // alpha of the mask over its device-space bounds
        int x = 0, y = 0;
        PixelRect bounds;   // every pixel the clip lets through lies inside
        uint64_t hash = 0;  // names the clip with the ones around it
        // The calls that set the clip, in `list`; a mask's group starts with them.
        PaintList* list = nullptr;
        size_t firstCall = 0, endCall = 0;
        // A mask's content, drawn into a picture of its own when the mask is popped, and the list it goes to.
        std::unique_ptr<PaintList> group;
        PaintList* outer = nullptr;
    };
    engine::Matrix2D DeviceMatrix() const;
    void ApplyMatrix();
    void SetSourceColor(engine::Color color);
    void RoundedRectPath(engine::Rect rect, float radius);
    void PolygonPath(std::span<const engine::Vector2> points);
    void FillClipPath(engine::Rect rect, const SpriteDraw& how);
    // Draws the uv window of a picture into dst, turned and mirrored; `stamp` names the picture's content.
    void DrawPicture(const Surface& picture, uint64_t stamp, engine::Rect dst, engine::Rect uv, int quarterTurns,
                     bool mirror, float alpha, bool smooth, bool repeat = false);
    cairo_matrix_t ExactPatternMatrix(const engine::Matrix2D& userToPattern, engine::Rect dst) const;
    void DeviceRectPath(engine::Rect r);
    void FillPath(float alpha);
    int ReductionLevels(const Surface& picture, engine::Rect dst, engine::Rect uv, int quarterTurns) const;
    void DrawLivePicture(Texture* texture, engine::Rect dst, engine::Rect uv, engine::Color color,
                         const Material& material, int turns, bool mirror, float alpha, bool smooth);
    void DrawSpriteSimple(const Sprite* sprite, const Surface& picture, uint64_t stamp, engine::Rect rect, float alpha,
                          const SpriteDraw& how);
    // A clip to a drawn mask, set by the calls from `firstCall` on.
    void PushMask(engine::Rect localBounds, const std::function<void(Painter&)>& drawMask, size_t firstCall);
    // Vector painters: the sprite art that DrawPicture draws instead of the picture `userToPattern` maps to.
    void DrawArt(const engine::Matrix2D& userToPattern, engine::Rect dst, int width, int height, float alpha);
    // Starts a drawing request (`op` names it): adds it with the state it draws in to the signature of a recording
    // painter or to the item of a drawing one, sets the list's matrix, and returns that signature.
    PaintSignature& Begin(uint64_t op);
    // Ends a drawing request as an item of the list, touching pixels only in `bounds` (and the clip).
    void End(PixelRect bounds);
    void RecordSprite(PaintSignature& s, const Sprite* sprite, const SpriteDraw& how);
    void RecordTexture(PaintSignature& s, Texture* texture, engine::Rect uvRect, const Material* material);
    // The pixels a local rectangle covers on the target, widened by `pad` pixels.
    PixelRect DeviceBounds(engine::Rect local, float pad = 1) const;
    PixelRect clipBounds() const;
    uint64_t clipHash() const { return mClips.empty() ? 0 : mClips.back().hash; }
    // Records a clip set by the calls since `firstCall`.
    void PushClipEntry(Clip clip, size_t firstCall, PixelRect bounds);
    void DrawTextPicture(TextLayout& layout, engine::Rect rect);

    cairo_t* mCr = nullptr;  // a vector painter's context
    PaintSignature* mSignature = nullptr;
    PaintSignature mItem;
    std::unique_ptr<PaintList> mOwnList;
    PaintList* mList = nullptr;
    VectorTarget* mVector = nullptr;
    std::shared_ptr<const VectorArt> mArt;  // while a vector painter draws a sprite from SVG
    engine::Color mArtTint;
    Surface mTarget;
    int mWidth = 0, mHeight = 0;
    engine::Matrix2D mView;
    engine::Matrix2D mLocal;
    float mAlpha = 1.0f;
    bool mDegenerate = false;  // the current transform squashes everything to nothing
    std::vector<float> mAlphaStack;
    std::vector<Clip> mClips;
};

}  // namespace graphics
