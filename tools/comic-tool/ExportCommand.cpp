// comic-tool export COMIC_FILE OUT.mp4 [--size WxH] [--data-dir D]: a saved comic played once through the travelling
// camera with its music and panel sounds and recorded to MP4, with no window: the way to make videos of many comics
// at once. Progress goes to the terminal; the exit status is 0 only when the file is complete.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "ScratchFolder.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "comic/ComicFile.h"
#include "comic/ComicManager.h"
#include "comic/ContentCatalogues.h"
#include "core/DataFolderLock.h"
#include "menus/MenuSettings.h"
#include "platform/audio/AudioSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/localization/LocalizationManager.h"
#include "rendering/ComicRecording.h"
#include "rendering/HeadlessPlayback.h"
#include "sound/ClipPreload.h"

namespace {

namespace fs = std::filesystem;

// Upper limit for width and for height; the message for a bad --size prints it too.
constexpr int kMaxSide = 4096;

// Ctrl+C or a kill ends the recording between two frames, so the working folder is removed on the way out.
volatile std::sig_atomic_t gInterrupted = 0;

void Flush(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Plays the manager's comic once and records it into `video`; the reason when no complete file was made.
std::string Record(ComicManager& manager, const fs::path& video, const fs::path& output, int width, int height) {
    HeadlessPlayback playback(manager);
    std::string created, failed;
    ComicRecording recording(
        playback.camera(), {playback.music(), playback.voice()}, ComicRecording::Settings(width, height, video),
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
        return !recording.recorder()->failing() && !gInterrupted;
    });
    recording.Stop();
    recording.recorder()->WaitForCompletion();
    recording.recorder()->Poll();
    if (terminal)
        std::fprintf(stderr, "\n");
    if (gInterrupted)
        return "the export was interrupted";
    if (!failed.empty())
        return failed;
    if (!completed)
        return "the playback did not come to its end";
    if (created.empty())
        return "the recorder made no file";
    return {};
}

struct {
    std::string input, output;
    int width = 640, height = 480;
    fs::path dataDir;
} args;

int RunExport() {
    const fs::path input = args.input;
    const fs::path output = args.output;
    const int width = args.width, height = args.height;
    const std::optional<fs::path> dataDir = args.dataDir.empty() ? std::nullopt : std::optional<fs::path>(args.dataDir);
    OutputFile::Check(output, ".mp4");
    std::error_code ec;
    if (dataDir && !fs::is_directory(*dataDir, ec))
        throw std::runtime_error("the data folder " + dataDir->string() + " is not a folder");
    if (dataDir && OutputFile::IsInside(output, *dataDir)) {
        throw std::runtime_error(output.string() + " is inside the data folder " + dataDir->string() +
                                 ", which export only reads; write the video somewhere else");
    }

    std::shared_ptr<ComicData> comic = ComicFile::Read(input);  // a clear FormatError for a file that is no comic

    // The run's own data folder, in a private working folder beside the video: exporting never changes the app's
    // comics, and the video is moved into place only when it is complete. The comic itself is shown as it was read.
    const fs::path destination = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    ScratchFolder work(destination, ".comic-tool-export-");
    fs::create_directory(work.path() / "data");
    const fs::path data = work.path() / "data";
    if (dataDir) {
        // The app's settings, read under the folder's lock, so never while the app runs. (The volumes among them
        // apply to what the app plays, not to videos.)
        auto lock = DataFolderLock::ForTool(*dataDir, DataFolderLock::Access::Read);
        std::string error;
        if (auto settings = engine::Files::ReadAll(*dataDir / "settings.txt", 1u << 20, &error))
            work.Add("data/settings.txt", *settings);
        else if (fs::exists(*dataDir / "settings.txt", ec))
            throw std::runtime_error(error);
    }

    engine::Debug::SetVerbose(false);
    engine::Application::SetPersistentDataPath(data);
    engine::PlayerPrefs::UseFile(data / "settings.txt");
    ComicManager* manager = &HeadlessPlayback::StartManagers();
    // The app's language reads the words aloud.
    if (const std::string language = engine::PlayerPrefs::GetString(MenuSettings::LANGUAGE); !language.empty())
        localization::LocalizationManager::SetCurrentLanguage(language);
    {
        // The comic's music and sounds are made on a second core while the first builds its pages.
        std::vector<EPanelSound> sounds;
        for (const auto& panel : comic->panelList) {
            if (panel)
                sounds.push_back(panel->soundEffect);
        }
        ClipPreload clips(ContentCatalogues::Shared(), comic->backgroundMusic, sounds,
                          static_cast<int>(audio::AudioSettings::speakerMode()));
        manager->GetList().entries.push_back(comic->coverData);
        manager->ShowComic(comic);
        clips.Finish();
    }
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, [](int) { gInterrupted = 1; });
    std::string failed;
    if (!manager->currentComic() || !manager->comicObject)
        failed = input.string() + " could not be shown";
    else
        failed = Record(*manager, work.path() / "video.mp4", output, width, height);
    engine::World::Get().Reset();
    if (failed.empty()) {
        OutputFile::Check(output, ".mp4");  // nothing was put in its place while the video was made
        if (::rename((work.path() / "video.mp4").c_str(), output.c_str()) != 0)
            failed = "it could not be moved into place: " + std::string(std::strerror(errno));
    }
    if (!failed.empty()) {
        std::fprintf(stderr, "comic-tool export: %s was not made: %s\n", output.c_str(), failed.c_str());
        return 1;
    }
    Flush(destination);
    std::printf("%s: %d x %d\n", output.c_str(), width & ~1, height & ~1);
    return 0;
}

const bool registered = ToolCommand::Register(
    {"export", "record a saved comic's playback with its music and sounds as an MP4 video",
     [](CLI::App& c) {
         c.add_option("COMIC_FILE", args.input, "a saved comic (comic_<id>.data)")->required();
         c.add_option("OUT.mp4", args.output, "the video to write; a regular file there is replaced")
             ->required()
             ->check(CommandLine::NotEmpty());
         CommandLine::AddSize(c, "--size", args.width, args.height, 2, kMaxSide, "the video's size (default 640x480)");
         c.add_option("--data-dir", args.dataDir,
                      "the app's data folder whose settings the playback reads (the video sounds the same "
                      "whatever volume is set there); only read, and refused while the app is using it")
             ->type_name("DIR")
             ->check(CommandLine::NotEmpty());
     },
     &RunExport});

}  // namespace
