// Printing speed and size: the reference comic (4 pages, 13 photos of 1280 x 720) saved, then printed as an A4
// booklet PDF the way `comic-tool pdf` prints it, on one core. Prints, in one run:
//   - the printing in the process: loading the comic file, building its views and drawing the PDF (goal: under 1 s);
//   - the whole `comic-tool pdf` command, start to exit, for comparison;
//   - the PDF's size against the photos' own JPEG sizes (goal: under 1.5 x their sum + 200 KB).
// It pins itself to one core; QCM_BENCH_KEEP=file.pdf keeps the PDF and QCM_BENCH_KEEP_COMIC=file.data the comic.
// Exit status 1 when a goal is missed.
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ReferenceComic.h"
#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/VectorTarget.h"
#include "presentation/ComicBook.h"
#include "printing/ComicPdf.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The JPEG size of a photo as stored (PNG), at the quality printing uses.
size_t JpegSize(const std::vector<uint8_t>& png) {
    graphics::DecodedImage image;
    std::string error;
    if (!graphics::PngCodec::Decode(png, image, error))
        return 0;
    graphics::Surface surface(image.width, image.height);
    graphics::PixelConvert::ToSurface(image.pixels.data(), image.width, image.height, surface);
    return graphics::JpegCodec::Encode(surface, graphics::VectorTarget::kJpegQuality, error).size();
}

// Runs the program with its arguments and waits; its exit status, or -1.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int, char** argv) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    const fs::path folder = fs::temp_directory_path() / ("qcm-bench-print-" + std::to_string(getpid()));
    fs::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::UseFile(folder / "settings.txt");
    engine::Debug::SetVerbose(false);
    ComicManager& manager = bench::BuildReferenceComic();
    manager.currentComic()->SetStoryName("The Reference Comic");
    size_t jpegSum = 0;
    for (const auto& record : manager.currentComic()->panelList)
        jpegSum += record && record->HasPhoto() ? JpegSize(*record->pixels) : 0;
    manager.GetList().entries.push_back(manager.currentComic()->coverData);
    const int id = manager.currentComic()->coverData->id;
    if (manager.SaveComic() != ESaveResult::Saved) {
        std::fprintf(stderr, "The reference comic could not be saved.\n");
        return 1;
    }
    const fs::path comicFile = folder / "reference.data";
    fs::copy_file(ComicManager::ComicPath(id), comicFile);
    if (const char* keep = std::getenv("QCM_BENCH_KEEP_COMIC"))
        fs::copy_file(comicFile, keep, fs::copy_options::overwrite_existing);

    // In the process: what the My Comics print does after its tap.
    std::vector<double> runs;
    ComicPdf::Result pdf;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = Clock::now();
        manager.LoadComic(id);
        engine::HeadlessHost().RunFrames(2);
        pdf = ComicPdf::Build(*manager.comicObject->GetComponent<ComicBook>(), PrintSettings{}, "The Reference Comic");
        runs.push_back(Seconds(t0));
        if (pdf.bytes.empty()) {
            std::fprintf(stderr, "The PDF could not be made: %s\n", pdf.error.c_str());
            return 1;
        }
    }
    const double inProcess = Median(runs);

    // The whole command, from its start to its exit.
    const fs::path tool = fs::absolute(fs::path(argv[0])).parent_path().parent_path() / "comic-tool";
    runs.clear();
    for (int run = 0; run < 5 && fs::exists(tool); ++run) {
        const auto t0 = Clock::now();
        if (RunProgram({tool.string(), "pdf", comicFile.string(), (folder / "out.pdf").string()}) != 0) {
            std::fprintf(stderr, "comic-tool pdf failed.\n");
            return 1;
        }
        runs.push_back(Seconds(t0));
    }
    const double command = runs.empty() ? 0 : Median(runs);

    const double size = double(pdf.bytes.size()), budget = 1.5 * double(jpegSum) + 200 * 1024;
    std::printf("comic                  4 pages, 13 photos of 1280 x 720, A4 booklet of %d sides, one core\n",
                pdf.sheetCount);
    std::printf("printing in process   %.3f s (goal < 1 s): load, views, PDF\n", inProcess);
    if (command > 0)
        std::printf("comic-tool pdf         %.3f s, start to exit\n", command);
    std::printf("PDF                    %.0f KB, photos stored %zu (%.0f KB of JPEG)\n", size / 1024, pdf.photoCount,
                double(pdf.photoBytes) / 1024);
    std::printf("photos' own JPEGs      %.0f KB; budget 1.5 x that + 200 KB = %.0f KB (%.2f of it used)\n",
                double(jpegSum) / 1024, budget / 1024, size / budget);
    if (const char* keep = std::getenv("QCM_BENCH_KEEP"))
        engine::Files::WriteAtomic(keep, std::span<const uint8_t>(pdf.bytes));
    engine::World::Get().Reset();
    fs::remove_all(folder);
    return inProcess < 1.0 && size < budget ? 0 : 1;
}
