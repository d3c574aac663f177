// comic-tool marker ID OUT.png [--size PX] [--scene WxH] [--angle DEG]: one toy's marker as a picture, to print
// or to show to a camera. With --scene the marker is drawn as a camera at arm's length sees it, on a grey
// picture of that size, optionally turned away by DEG degrees (for the file camera).
#include <cstdio>
#include <string>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/ar/MarkerDatabase.h"
#include "platform/ar/MarkerPicture.h"
#include "platform/ar/TagFamily.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PngCodec.h"

namespace {

struct {
    int id = 0;
    std::string out;
    int size = 600;
    int sceneWidth = 0, sceneHeight = 0;
    int angle = 0;
    bool sizeGiven = false;
} args;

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

int RunMarker() {
    OutputFile::Check(args.out);
    const int id = args.id;
    const ar::MarkerDatabase db =
        ar::MarkerDatabase::Load(engine::Application::streamingAssetsPath() / "markers", "QuillmoorComicStudio");
    if (!db.Contains(id))
        std::fprintf(stderr, "comic-tool marker: note: no toy carries marker %d, so the scanner ignores it\n", id);

    std::vector<uint8_t> bytes;
    int width = args.size, height = args.size;
    if (args.sceneWidth > 0) {
        width = args.sceneWidth;
        height = args.sceneHeight;
        std::vector<uint8_t> grey(static_cast<size_t>(width) * static_cast<size_t>(height), 150);
        ar::MarkerPose pose{
            id, width / 2.0f, height / 2.0f, static_cast<float>(args.size), static_cast<float>(args.angle), 0};
        if (!args.sizeGiven)  // about a fifth of the picture's height, a marker at arm's length
            pose.size = height / 4.5f;
        ar::MarkerPicture::Draw(grey, width, height, pose);
        bytes = EncodeGrey(grey, width, height);
    } else {
        bytes = EncodeGrey(ar::TagFamily::GreyImage(id, args.size), args.size, args.size);
    }
    if (!engine::Files::WriteAtomic(args.out, bytes))
        return 1;  // the log has said why
    std::printf("%s: marker %d, %d x %d pixels\n", args.out.c_str(), id, width, height);
    return 0;
}

const bool registered = ToolCommand::Register(
    {"marker", "draw one toy's marker as a PNG picture (or as a camera sees it)",
     [](CLI::App& c) {
         c.add_option("ID", args.id, "the marker's number")->required();
         c.add_option("OUT.png", args.out, "the PNG file to write")->required()->check(CommandLine::NotEmpty());
         c.add_option_function<int>(
              "--size",
              [](int px) {
                  args.size = px;
                  args.sizeGiven = true;
              },
              "the marker's side in pixels (default 600; with --scene, a fifth of the picture's height)")
             ->type_name("PX");
         CommandLine::AddSize(c, "--scene", args.sceneWidth, args.sceneHeight, 64, 8192,
                              "draw the marker as a camera at arm's length sees it, on a grey picture of this size");
         c.add_option("--angle", args.angle, "with --scene, the marker turned away by DEG degrees")
             ->type_name("DEG")
             ->check(CLI::Range(-79, 79));
     },
     &RunMarker});

}  // namespace
