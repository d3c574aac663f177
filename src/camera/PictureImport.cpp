/*
 * Decodes a picture file and turns a failure into a log line and a message term. The result of
 * Load carries the problem that MessageTerm translates; ToTexture is for the pixels of a success.
 */
#include "camera/PictureImport.h"

#include "platform/engine/Debug.h"

graphics::PictureDecoder::Result PictureImport::Load(const std::filesystem::path& file, const graphics::PictureFit& fit,
                                                     graphics::DecodedImage& out) {
    graphics::PictureDecoder::Result result = graphics::PictureDecoder::Read(file, fit, out);
    if (!result)
        Report(result);
    return result;
}

void PictureImport::Report(const graphics::PictureDecoder::Result& result) {
    engine::Debug::LogWarning("The picture is refused: " + result.detail);
}

std::string PictureImport::MessageTerm(graphics::EPictureProblem problem) {
    switch (problem) {
        case graphics::EPictureProblem::None:
            return "";
        case graphics::EPictureProblem::NotAPicture:
            return kNotAPictureTerm;
        case graphics::EPictureProblem::Damaged:
            return kDamagedTerm;
        case graphics::EPictureProblem::TooLarge:
            return kTooLargeTerm;
        case graphics::EPictureProblem::Unreadable:
            // Unreadable shares the return below with any value outside the enum, so a failure
            // never ends up without a message.
            break;
    }
    return kUnreadableTerm;
}

graphics::Texture2D* PictureImport::ToTexture(graphics::DecodedImage image) {
    auto* texture = engine::Object::New<graphics::Texture2D>(image.width, image.height, graphics::TextureFormat::RGB24);
    // The size is read above, before the pixels are moved away. Whoever asked for the texture has
    // to destroy it, as the browser does.
    texture->LoadDecoded(std::move(image));
    return texture;
}
