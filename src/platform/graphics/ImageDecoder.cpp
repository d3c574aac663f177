/*
 * Turns PNG, JPEG and SVG data into pixels, and image files into textures and sprites for the
 * resource system. RegisterLoaders installs two loaders over one helper, which reads the file,
 * decodes it and fills a new texture; the sprite loader also asks for small SVGs to be enlarged
 * and raises its pixels per unit to match. The format is told from the bytes alone, so a JPEG
 * named .png still loads. When loading fails, the reason is logged and the loader returns null.
 */
#include "platform/graphics/ImageDecoder.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/SvgCodec.h"
#include "platform/graphics/VectorArt.h"

namespace graphics {

namespace {
// Sprites drawn from SVG are rasterised at least this large on their longer side, so that icons drawn bigger
// than their document size stay sharp; their pixels per unit grow by the same factor.
constexpr int kMinSpriteSide = 256;

Texture2D* LoadTexture(const std::filesystem::path& file, const std::string& path, int* svgScale = nullptr) {
    auto bytes = engine::Files::ReadAll(file, 256ull << 20);
    if (!bytes) {
        engine::Debug::LogError("Texture loader: cannot read '" + file.string() + "'");
        return nullptr;
    }
    DecodedImage image;
    std::string error;
    bool decoded;
    int w = 0, h = 0;
    // Only the sprite loader passes svgScale. The factor is 256 over the longer side, rounded up
    // and held to 1 to 4: a 100 x 60 drawing gets (256 + 99) / 100 = 3 and becomes 300 x 180,
    // while a 24 x 24 one stops at 4 and 96 x 96. If the size cannot be read, the plain decode
    // below runs and the caller's scale stays as it was.
    if (svgScale && SvgCodec::IsSvg(*bytes) && SvgCodec::GetSize(*bytes, w, h, error) && w > 0 && h > 0) {
        *svgScale = std::clamp((kMinSpriteSide + std::max(w, h) - 1) / std::max(w, h), 1, 4);
        decoded = SvgCodec::Decode(*bytes, image, error, w * *svgScale, h * *svgScale);
    } else {
        decoded = ImageDecoder::Decode(*bytes, image, error);
    }
    if (!decoded) {
        engine::Debug::LogError("Texture loader: '" + file.string() + "': " + error);
        return nullptr;
    }
    auto* tex = engine::Object::New<Texture2D>(image.width, image.height,
                                               image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    // "art/stickers/Pow" gives the name "Pow"; a path without a slash is used whole.
    tex->name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    tex->SetPixels32(image.pixels);
    if (SvgCodec::IsSvg(*bytes))
        VectorArt::Remember(tex, *bytes);
    return tex;
}
}  // namespace

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    if (bytes.empty()) {
        error = "the image data is empty";
        return false;
    }
    if (PngCodec::IsPng(bytes))
        return PngCodec::Decode(bytes, out, error);
    if (JpegCodec::IsJpeg(bytes))
        return JpegCodec::Decode(bytes, out, error);
    if (SvgCodec::IsSvg(bytes))
        return SvgCodec::Decode(bytes, out, error);
    error = "the data is not a PNG, JPEG or SVG image";
    return false;
}

void ImageDecoder::RegisterLoaders() {
    const std::vector<std::string> extensions = {".png", ".jpg", ".jpeg", ".svg"};
    engine::Resources::RegisterLoader<Texture2D>(
        extensions, [](const std::filesystem::path& file, const std::string& path) -> engine::Object* {
            return LoadTexture(file, path);
        });
    engine::Resources::RegisterLoader<Sprite>(
        extensions, [](const std::filesystem::path& file, const std::string& path) -> engine::Object* {
            int scale = 1;
            Texture2D* tex = LoadTexture(file, path, &scale);
            if (!tex)
                return nullptr;
            // The pivot is the centre. A drawing 100 wide rasterised at scale 3 has 300 pixels at
            // 300 per unit, so it still measures one unit.
            return Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f},
                                  100.0f * static_cast<float>(scale));
        });
}

}  // namespace graphics
