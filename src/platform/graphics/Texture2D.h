#pragma once
// A texture whose pixels live in memory: straight (not premultiplied) 8-bit RGBA, stored row by row from the
// bottom row, as GetPixels32 returns them. RGB24 textures keep alpha at 255 and encode without it.
// Pixel writes become visible to drawing after Apply; SetPixels32/SetPixels/LoadImage/ReadPixels also take
// a new version at once.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/Texture.h"

namespace graphics {

enum class TextureFormat { RGBA32, RGB24, ARGB32 };

class Texture2D : public Texture {
public:
    // Throws std::invalid_argument when the size is not positive or beyond kMaxDimension / kMaxPixels.
    explicit Texture2D(int width = 2, int height = 2, TextureFormat format = TextureFormat::RGBA32,
                       bool mipChain = false);
    Texture2D(const Texture2D& other);  // a copy of the pixels, with a new version

    TextureFormat format() const { return mFormat; }
    bool hasAlpha() const { return mFormat != TextureFormat::RGB24; }

    std::vector<engine::Color32> GetPixels32() const { return mPixels; }
    // Throws std::invalid_argument when the count is not width * height.
    void SetPixels32(std::span<const engine::Color32> pixels);
    std::vector<engine::Color> GetPixels() const;
    void SetPixels(std::span<const engine::Color> pixels);
    // (0, 0) is the bottom-left pixel; coordinates are clamped to the texture.
    engine::Color GetPixel(int x, int y) const;
    engine::Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, engine::Color color);
    // Sample at normalised coordinates (0..1, y up), bilinear.
    engine::Color GetPixelBilinear(float u, float v) const;

    // Direct access for fast loops; call Apply after writing.
    const engine::Color32* data() const { return mPixels.data(); }
    engine::Color32* mutableData() { return mPixels.data(); }

    // Makes pixel writes visible and takes a new version.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size (and format); the pixels become transparent black. False when the size is invalid.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format);

    // Decodes PNG, JPEG or SVG bytes into this texture, resizing it to the image. On failure the texture is
    // unchanged, the reason is logged, and the result is false.
    bool LoadImage(std::span<const uint8_t> bytes);
    // Takes a picture decoded elsewhere (for example on a worker thread), as LoadImage does with its bytes.
    void LoadDecoded(DecodedImage image);
    // PNG bytes of the pixels: RGB for RGB24 textures, RGBA otherwise.
    std::vector<uint8_t> EncodeToPNG() const;
    // Copies a rectangle of the active render target (RenderTexture::active, else the screen frame), origin
    // bottom-left, into this texture at (destX, destY). Parts outside either are skipped.
    void ReadPixels(engine::Rect source, int destX, int destY, bool recalculateMipMaps = true);

    const Surface& surface() override;

private:
    TextureFormat mFormat;
    std::vector<engine::Color32> mPixels;
    Surface mSurface;
    uint64_t mSurfaceVersion = 0;
};

}  // namespace graphics
