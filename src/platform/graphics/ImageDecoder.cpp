#include "platform/graphics/ImageDecoder.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/SvgCodec.h"

namespace graphics {

namespace {
Texture2D* LoadTexture(const std::filesystem::path& file, const std::string& path) {
    auto bytes = engine::Files::ReadAll(file, 256ull << 20);
    if (!bytes) {
        engine::Debug::LogError("Texture loader: cannot read '" + file.string() + "'");
        return nullptr;
    }
    DecodedImage image;
    std::string error;
    if (!ImageDecoder::Decode(*bytes, image, error)) {
        engine::Debug::LogError("Texture loader: '" + file.string() + "': " + error);
        return nullptr;
    }
    auto* tex = engine::Object::New<Texture2D>(image.width, image.height,
                                               image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    tex->name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    tex->SetPixels32(image.pixels);
    return tex;
}
}  // namespace

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    if (bytes.empty()) {
        error = "the image data is empty";
        return false;
    }
    if (PngCodec::IsPng(bytes)) return PngCodec::Decode(bytes, out, error);
    if (JpegCodec::IsJpeg(bytes)) return JpegCodec::Decode(bytes, out, error);
    if (SvgCodec::IsSvg(bytes)) return SvgCodec::Decode(bytes, out, error);
    error = "the data is not a PNG, JPEG or SVG image";
    return false;
}

void ImageDecoder::RegisterLoaders() {
    const std::vector<std::string> extensions = {".png", ".jpg", ".jpeg", ".svg"};
    engine::Resources::RegisterLoader<Texture2D>(extensions, [](const std::filesystem::path& file,
                                                                const std::string& path) -> engine::Object* {
        return LoadTexture(file, path);
    });
    engine::Resources::RegisterLoader<Sprite>(extensions, [](const std::filesystem::path& file,
                                                             const std::string& path) -> engine::Object* {
        Texture2D* tex = LoadTexture(file, path);
        if (!tex) return nullptr;
        return Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 100.0f);
    });
}

}  // namespace graphics
