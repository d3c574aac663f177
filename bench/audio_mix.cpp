// Cost of mixing: 32 sources playing 44.1 kHz stereo clips into a 48 kHz stereo output, in blocks of one
// 60 Hz frame. The "core%" counter is the share of one core that real-time mixing takes.
// Also the cost of rendering the synthesized content on load: the longest music track and every effect.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/Mixer.h"

namespace {

// Processor time of this thread, in seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

audio::ClipData Tone(double freq, int rate, int channels) {
    auto b = std::make_shared<audio::SampleBuffer>(static_cast<size_t>(rate) * 3, channels, rate);
    for (size_t i = 0; i < b->frames(); ++i)
        for (int c = 0; c < channels; ++c)
            b->frame(i)[c] = 0.02f * static_cast<float>(std::sin(freq * i * 6.2831853 / rate));
    return b;
}

void Mix(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    const int clipRate = static_cast<int>(state.range(1));
    audio::Mixer mixer(48000, 2);
    for (int i = 0; i < sources; ++i) {
        auto ch = mixer.AddChannel();
        mixer.SetClip(ch, Tone(200 + 37 * i, clipRate, 2));
        mixer.SetLoop(ch, true);
        mixer.SetVolume(ch, 0.7f);
        mixer.Play(ch);
    }
    std::vector<float> block(800 * 2);  // 1/60 s
    const double start = ThreadSeconds();
    for (auto _ : state) {
        mixer.Mix(block);
        benchmark::DoNotOptimize(block.data());
    }
    // Each iteration mixes 1/60 s of sound: the processor time it takes, as a percentage of that 1/60 s, is the
    // share of one core that real-time mixing needs (a plain number, not a time).
    const double perIteration = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["core%"] = benchmark::Counter(perIteration * 60.0 * 100.0);
}

void RenderFile(benchmark::State& state, const std::filesystem::path& file) {
    for (auto _ : state) {
        std::string error;
        auto clip = audio::ClipDecoder::DecodeFile(file, error);
        if (!clip)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(clip);
    }
}

void RenderLongestTrack(benchmark::State& state) {
    RenderFile(state, std::filesystem::path(QCM_CONTENT_DIR) / "music/Wonderland.score");  // 60 s
}

void RenderAllEffects(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QCM_CONTENT_DIR) / "sounds"))
        if (e.path().extension() == ".sfx")
            files.push_back(e.path());
    for (auto _ : state)
        for (const auto& f : files) {
            std::string error;
            benchmark::DoNotOptimize(audio::ClipDecoder::DecodeFile(f, error));
        }
    state.counters["files"] = static_cast<double>(files.size());
}

}  // namespace

BENCHMARK(Mix)->Args({32, 44100})->Args({32, 48000})->Args({1, 44100});
BENCHMARK(RenderLongestTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderAllEffects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
