// comic-tool marker ID OUT.png [--size PX] [--scene WxH] [--angle DEG]: one toy's marker as a picture, to print
// or to show to a camera. With --scene the marker is drawn as a camera at arm's length sees it, on a grey
// picture of that size, optionally turned away by DEG degrees (for the file camera).
#include <cstdio>
#include <string>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "platform/ar/MarkerDatabase.h"
#include "platform/ar/MarkerPicture.h"
#include "platform/ar/TagFamily.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PngCodec.h"

namespace {

constexpr const char* kUsage = "ID OUT.png [--size PX] [--scene WxH] [--angle DEG]";

bool ParseInt(const std::string& text, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// A grey picture (rows from the top) as PNG bytes.
std::vector<uint8_t> EncodeGrey(const std::vector<uint8_t>& grey, int width, int height) {
    std::vector<engine::Color32> pixels(grey.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {v, v,
                                                                                                                 v};
        }
    return graphics::PngCodec::Encode(pixels.data(), width, height, false, 6);
}

int RunMarker(const std::vector<std::string>& args) {
    int id = 0, size = 600, sceneW = 0, sceneH = 0, angle = 0;
    bool sizeGiven = false;
    bool ok = args.size() >= 2 && ParseInt(args[0], id);
    for (size_t i = 2; ok && i < args.size(); i += 2) {
        ok = i + 1 < args.size();
        if (!ok)
            break;
        const std::string& value = args[i + 1];
        if (args[i] == "--size") {
            ok = ParseInt(value, size);
            sizeGiven = true;
        } else if (args[i] == "--angle") {
            ok = ParseInt(value, angle) && angle > -80 && angle < 80;
        } else if (args[i] == "--scene") {
            const size_t x = value.find('x');
            ok = x != std::string::npos && ParseInt(value.substr(0, x), sceneW) &&
                 ParseInt(value.substr(x + 1), sceneH) && sceneW >= 64 && sceneH >= 64 && sceneW <= 8192 &&
                 sceneH <= 8192;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "usage: comic-tool marker %s\n", kUsage);
        return 2;
    }
    OutputFile::Check(args[1]);
    const ar::MarkerDatabase db =
        ar::MarkerDatabase::Load(engine::Application::streamingAssetsPath() / "markers", "QuillmoorComicStudio");
    if (!db.Contains(id))
        std::fprintf(stderr, "comic-tool marker: note: no toy carries marker %d, so the scanner ignores it\n", id);

    std::vector<uint8_t> bytes;
    int width = size, height = size;
    if (sceneW > 0) {
        width = sceneW;
        height = sceneH;
        std::vector<uint8_t> grey(static_cast<size_t>(width) * static_cast<size_t>(height), 150);
        ar::MarkerPose pose{id, width / 2.0f, height / 2.0f, static_cast<float>(size), static_cast<float>(angle), 0};
        if (!sizeGiven)  // about a fifth of the picture's height, a marker at arm's length
            pose.size = height / 4.5f;
        ar::MarkerPicture::Draw(grey, width, height, pose);
        bytes = EncodeGrey(grey, width, height);
    } else {
        bytes = EncodeGrey(ar::TagFamily::GreyImage(id, size), size, size);
    }
    if (!engine::Files::WriteAtomic(args[1], bytes)) {
        std::fprintf(stderr, "comic-tool marker: cannot write %s\n", args[1].c_str());
        return 1;
    }
    std::printf("%s: marker %d, %d x %d pixels\n", args[1].c_str(), id, width, height);
    return 0;
}

const bool registered = ToolCommand::Register(
    {"marker", kUsage, "draw one toy's marker as a PNG picture (or as a camera sees it)", &RunMarker});

}  // namespace
