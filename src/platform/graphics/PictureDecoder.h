#pragma once
// Photos from outside the app (the user's own pictures): PNG, JPEG, WebP and HEIC/HEIF. A file is refused before
// anything large is allocated for it when it is not a picture, is damaged, is larger than kMaxFileBytes or claims
// more than kMaxPixels; otherwise it is decoded at the smallest size that serves (JPEG, WebP and HEIC thumbnails
// decode straight at a fraction of their size), turned upright and placed into the frame it is asked for.
// Safe on any thread: it touches no engine object.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/PictureFit.h"

namespace graphics {

enum class EPictureProblem { None, NotAPicture, Damaged, TooLarge, Unreadable };

class PictureDecoder {
public:
    static constexpr uint64_t kMaxFileBytes = 100ull << 20;
    static constexpr int64_t kMaxPixels = 100'000'000;

    struct Result {
        EPictureProblem problem = EPictureProblem::None;
        // What went wrong, in English, for the log.
        std::string detail;
        explicit operator bool() const { return problem == EPictureProblem::None; }
    };

    // The picture of the file placed into the fit's frame.
    static Result Read(const std::filesystem::path& file, const PictureFit& fit, DecodedImage& out);
    static Result Decode(std::span<const uint8_t> bytes, const PictureFit& fit, DecodedImage& out);
    // Whether the file's name says it is a picture this decoder reads (.png, .jpg, .webp, .heic, ...).
    static bool HasPictureName(const std::filesystem::path& file);
};

}  // namespace graphics
