#pragma once
// Pictures from the computer on their way into a panel: read and placed into a still of the camera's size (the
// part the panel shows filled by the picture), and, for a file that cannot be used, the words a child sees and
// the line the log gets.
#include <filesystem>
#include <string>

#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PictureFit.h"
#include "platform/graphics/Texture2D.h"

class PictureImport {
public:
    static constexpr const char* kNotAPictureTerm = "UI/SCREEN/PictureBrowser/NotAPicture";
    static constexpr const char* kDamagedTerm = "UI/SCREEN/PictureBrowser/Damaged";
    static constexpr const char* kTooLargeTerm = "UI/SCREEN/PictureBrowser/TooLarge";
    static constexpr const char* kUnreadableTerm = "UI/SCREEN/PictureBrowser/Unreadable";

    // Reads the file into the fit's frame; a problem is logged (a warning naming the file) before it is returned.
    static graphics::PictureDecoder::Result Load(const std::filesystem::path& file, const graphics::PictureFit& fit,
                                                 graphics::DecodedImage& out);
    // The term of the message for a problem ("" for none).
    static std::string MessageTerm(graphics::EPictureProblem problem);
    // An opaque texture of the decoded picture.
    static graphics::Texture2D* ToTexture(graphics::DecodedImage image);
    // Logs why a picture was refused.
    static void Report(const graphics::PictureDecoder::Result& result);
};
