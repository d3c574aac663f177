#pragma once
// JPEG decoding and encoding with libjpeg-turbo; errors are reported, never fatal. A picture can be decoded
// straight at a fraction of its size (libjpeg's n/8 scaling), which is how a phone photo becomes a preview quickly.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class JpegCodec {
public:
    // Most memory the decoder may take for one picture (a progressive JPEG keeps all of its coefficients), and
    // most scans it may read (a file of endless tiny scans would take minutes).
    static constexpr long kMaxDecoderMemory = 320l << 20;
    static constexpr int kMaxScans = 1000;

    static bool IsJpeg(std::span<const uint8_t> bytes);
    // The size the header claims, without decoding; false when the header cannot be read.
    static bool GetSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
    // Decodes at the smallest n/8 scale (n = 1 ... 8) that is still at least minWidth x minHeight, at full size
    // when those are 0. The picture is left as stored: its Exif orientation is the caller's (ImageOrientation).
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error, int minWidth = 0,
                       int minHeight = 0);
    // JPEG bytes (baseline, 4:2:0 chroma) of an opaque picture at its own size; alpha is ignored. Empty, with the
    // reason in `error`, when the picture is empty or libjpeg fails.
    static std::vector<uint8_t> Encode(const Surface& picture, int quality, std::string& error);

private:
    // Decodes into `out`, or with `out` null reads the header's size alone.
    static bool Read(std::span<const uint8_t> bytes, DecodedImage* out, std::string& error, int minWidth, int minHeight,
                     int* width, int* height);
};

}  // namespace graphics
