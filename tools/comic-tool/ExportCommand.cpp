// comic-tool export COMIC_FILE OUT.mp4 [--size WxH] [--data-dir D]: a saved comic played once through the travelling
// camera with its music and panel sounds and recorded to MP4, with no window: the way to make videos of many comics
// at once. Progress goes to the terminal; the exit status is 0 only when the file is complete.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "ToolCommand.h"
#include "comic/ComicFile.h"
#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"
#include "rendering/ComicRecording.h"
#include "rendering/HeadlessPlayback.h"

#include "SizeArgument.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxSide = 4096;

int Usage() {
    std::fprintf(stderr, "usage: comic-tool export COMIC_FILE OUT.mp4 [--size WxH] [--data-dir D]\n");
    return 2;
}

int RunExport(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    int width = 640, height = 480;
    std::optional<fs::path> dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size") {
            if (i + 1 >= args.size() || !ParseSizeArgument(args[i + 1], 2, kMaxSide, width, height)) {
                std::fprintf(stderr, "comic-tool export: --size takes WIDTHxHEIGHT, for example 640x480 (at most %d)\n",
                             kMaxSide);
                return 2;
            }
            ++i;
        } else if (args[i] == "--data-dir") {
            if (i + 1 >= args.size())
                return Usage();
            dataDir = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
        return Usage();
    const fs::path input = positional[0];
    const fs::path output = fs::absolute(positional[1]);

    std::shared_ptr<ComicData> comic = ComicFile::Read(input);  // a clear FormatError for a file that is no comic
    const int id = comic->coverData->id;

    engine::Debug::SetVerbose(false);
    // A scratch data folder unless one is named, so that exporting never changes the app's own comics.
    const fs::path scratch = fs::temp_directory_path() / ("comic-tool-export-" + std::to_string(::getpid()));
    const fs::path folder = dataDir ? *dataDir : scratch;
    fs::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::UseFile(folder / "settings.txt");
    ComicManager* manager = &HeadlessPlayback::StartManagers();
    if (!fs::exists(ComicManager::ComicPath(id)) || !dataDir)
        fs::copy_file(input, ComicManager::ComicPath(id), fs::copy_options::overwrite_existing);
    manager->GetList().entries.push_back(comic->coverData);
    manager->LoadComic(id);
    int status = 1;
    if (!manager->currentComic() || !manager->comicObject) {
        std::fprintf(stderr, "comic-tool export: %s could not be shown\n", input.c_str());
    } else {
        HeadlessPlayback playback(*manager);
        std::string created, failed;
        ComicRecording recording(
            playback.camera(), playback.music(), ComicRecording::Settings(width, height, output),
            [&created](const std::string& p) { created = p; }, [&failed](const std::string& why) { failed = why; });
        playback.atEnd = [&recording] { recording.Stop(); };
        const bool terminal = ::isatty(STDERR_FILENO);
        const float frames = std::max(playback.expectedSeconds(), 0.1f) * ComicRecording::FRAME_RATE;
        int shown = -1;
        const bool completed = playback.Run([&](int frame) {
            const int percent = std::min(100, static_cast<int>(100 * float(frame + 1) / frames));
            if (terminal && percent != shown) {
                std::fprintf(stderr, "\r%s: %3d%%", output.filename().c_str(), percent);
                shown = percent;
            }
            return !recording.recorder()->failing();
        });
        recording.Stop();
        recording.recorder()->WaitForCompletion();
        recording.recorder()->Poll();
        if (terminal)
            std::fprintf(stderr, "\n");
        if (!completed && failed.empty())
            failed = "the playback did not come to its end";
        if (!created.empty() && completed) {
            std::printf("%s: %d x %d\n", output.c_str(), width & ~1, height & ~1);
            status = 0;
        } else {
            std::error_code ec;
            if (!created.empty())
                fs::remove(created, ec);
            std::fprintf(stderr, "comic-tool export: %s was not made: %s\n", output.c_str(), failed.c_str());
        }
    }
    engine::World::Get().Reset();
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return status;
}

const bool registered = ToolCommand::Register(
    {"export", "COMIC_FILE OUT.mp4 [--size WxH] [--data-dir D]",
     "record a saved comic's playback with its music and sounds as an MP4 video (640 x 480 unless sized)", &RunExport});

}  // namespace
