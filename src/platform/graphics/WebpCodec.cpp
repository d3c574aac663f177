/*
 * Recognises WebP data, reads its size and decodes it into bottom-up RGBA pixels through libwebp.
 * Decode checks the header, animation flag and output size before allocating, then lets the
 * decoder write directly into the vector that becomes the image's pixels. Failures return false
 * with a reason in error and leave the other outputs untouched.
 */
#include "platform/graphics/WebpCodec.h"

#include <webp/decode.h>

#include <cstring>

#include "platform/graphics/Texture.h"

namespace graphics {

// A RIFF container has its tag in bytes 0-3, a length in 4-7 and the form type in 8-11, hence the
// minimum of 12.
bool WebpCodec::IsWebp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

bool WebpCodec::GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    WebPBitstreamFeatures features;
    if (!IsWebp(bytes) || WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
        error = "the WebP header is invalid";
        return false;
    }
    width = features.width;
    height = features.height;
    return true;
}

bool WebpCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int width, int height) {
    WebPDecoderConfig config;
    // The config is initialised before the features are read into config.input, because
    // initialising resets the whole structure.
    if (!IsWebp(bytes) || !WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
        error = "the WebP header is invalid";
        return false;
    }
    if (config.input.has_animation) {
        error = "the WebP is an animation, not a picture";
        return false;
    }
    // Both dimensions must be positive to count: a request for 200 x 0 decodes at the file's own
    // size.
    const int w = width > 0 && height > 0 ? width : config.input.width;
    const int h = width > 0 && height > 0 ? height : config.input.height;
    // The limit applies to the output size, so a file too large by itself can still be decoded at
    // a smaller requested size.
    if (!Texture::IsValidSize(w, h)) {
        error = "the WebP is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than this app accepts";
        return false;
    }
    if (w != config.input.width || h != config.input.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = w;
        config.options.scaled_height = h;
    }
    // The decoder writes bottom row first, as the textures keep their pixels.
    config.options.flip = 1;
    std::vector<engine::Color32> pixels(size_t(w) * h);
    config.output.colorspace = MODE_RGBA;
    // The decoder writes into pixels, which must keep its size and storage until WebPDecode
    // returns. For 300 x 200 the stride is 1200 bytes and the buffer 240000.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(pixels.data());
    config.output.u.RGBA.stride = w * 4;
    config.output.u.RGBA.size = pixels.size() * 4;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    // Runs on success and failure alike; external memory is not freed by it, so pixels stays valid
    // for the move into out.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        error = status == VP8_STATUS_NOT_ENOUGH_DATA
                    ? "the WebP is truncated (its data ends early)"
                    : "the WebP is corrupt (decoder status " + std::to_string(int(status)) + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.hasAlpha = config.input.has_alpha != 0;
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace graphics
