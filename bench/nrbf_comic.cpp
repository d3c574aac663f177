// Saving and loading a comic of 4 pages and 13 panels, each with a photo of the size of a 1280 x 720 PNG, beside
// writing and reading the same bytes as a plain file. Loading the comic should take under 1.3 times the plain read.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "comic/ComicFile.h"
#include "comic/ComicSerializer.h"
#include "platform/engine/Files.h"
#include "platform/serialization/Reader.h"

namespace {

constexpr size_t kPhotoBytes = 300 * 1024;  // a compressed 1280 x 720 camera photo

std::filesystem::path Dir() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / "qcm_bench_nrbf";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

const ComicData& Comic() {
    static const ComicData comic = [] {
        ComicData c;
        ComicLayout cover;
        cover.panelCount = 1;
        ComicLayout four;
        four.panelCount = 4;
        c.AddLayout(EComicLayouts::Cover, cover);
        for (int i = 0; i < 3; ++i)
            c.AddLayout(EComicLayouts::Layout4, four);
        std::mt19937 rng(7);
        for (auto& p : c.panelList) {
            std::vector<uint8_t> photo(kPhotoBytes);
            for (auto& b : photo)
                b = static_cast<uint8_t>(rng());
            p->pixels = std::move(photo);
            p->AddSticker()->scaleX = 0.5f;
        }
        c.SetStoryName(std::string("Benchmark"));
        return c;
    }();
    return comic;
}

// The same photo bytes as one plain file.
const std::vector<uint8_t>& PlainBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> all;
        for (const auto& p : Comic().panelList)
            all.insert(all.end(), p->pixels->begin(), p->pixels->end());
        return all;
    }();
    return bytes;
}

void BM_SaveComic(benchmark::State& state) {
    auto path = Dir() / "comic.data";
    for (auto _ : state) {
        if (!ComicFile::Write(path, Comic()))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

void BM_SavePlainFile(benchmark::State& state) {
    auto path = Dir() / "plain.bin";
    for (auto _ : state) {
        if (!engine::Files::WriteAtomic(path, PlainBytes()))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

void BM_SavePlainFileUnsynced(benchmark::State& state) {
    auto path = Dir() / "plain_unsynced.bin";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(PlainBytes().data()), std::streamsize(PlainBytes().size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

void BM_LoadComic(benchmark::State& state) {
    auto path = Dir() / "comic.data";
    ComicFile::Write(path, Comic());
    for (auto _ : state) {
        auto comic = ComicFile::Read(path);
        benchmark::DoNotOptimize(comic->panelList.back()->pixels->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

// The MS-NRBF reader alone, without turning the graph into a comic.
void BM_ReadGraph(benchmark::State& state) {
    auto path = Dir() / "comic.data";
    ComicFile::Write(path, Comic());
    for (auto _ : state) {
        auto graph = serialization::Reader::ReadFile(path);
        benchmark::DoNotOptimize(graph.nodes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

void BM_LoadPlainFile(benchmark::State& state) {
    auto path = Dir() / "plain.bin";
    engine::Files::WriteAtomic(path, PlainBytes());
    for (auto _ : state) {
        auto bytes = engine::Files::ReadAll(path);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

void BM_EncodeInMemory(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicSerializer::Encode(Comic()).data());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

void BM_DecodeInMemory(benchmark::State& state) {
    auto bytes = ComicSerializer::Encode(Comic());
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicSerializer::DecodeComic(bytes).get());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PlainBytes().size()));
}

BENCHMARK(BM_SaveComic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlainFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlainFileUnsynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadComic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlainFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

// Both sides run on a warm heap: without this, glibc hands the photo-sized blocks back to the system between
// iterations, and which side pays for the fresh pages depends on the order the benchmarks run in.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
