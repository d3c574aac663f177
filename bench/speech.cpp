// The voice that reads comics aloud: how long eSpeak NG takes to make a 12-word line on one core (goal: under 30 ms
// of processor time), what a line costs once cached, and what starting a preview of the reference comic (13 panels,
// two bubbles each) costs the main thread with reading aloud on and off: the lines are only asked for there, and
// the worker makes them meanwhile (goal: the main thread waits for no synthesis, so the two costs are alike and no
// line is made on the main thread). Exit status 1 when a goal is missed.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "ReferenceComic.h"
#include "platform/audio/AudioSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/speech/SpeechService.h"
#include "presentation/CameraTravelling.h"
#include "sound/SoundManager.h"

namespace {

constexpr const char* kTwelveWords = "Look, my robot can fly over the big red house today with me";

// The median processor time the speech worker takes to make the line, never cached.
double SynthesisMs(const char* language, speech::Voice voice, int runs) {
    speech::SpeechService& service = speech::SpeechService::Shared();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        service.Clear();
        const double before = service.synthesisSeconds();
        if (!service.Wait({kTwelveWords, language, voice}, audio::AudioSettings::kDefaultSampleRate))
            return 1e9;
        times.push_back((service.synthesisSeconds() - before) * 1e3);
    }
    return bench::Median(times);
}

// The main thread's processor time of setting up a preview of the reference comic.
double PreviewStartMs(ComicManager& manager, bool readAloud, size_t& madeMeanwhile) {
    SoundManager::SetReadAloud(readAloud);
    std::vector<engine::GameObject*> pages;
    for (auto& page : manager.comicObject->GetComponent<ComicBook>()->comicBookPages)
        pages.push_back(page->gameObject());
    speech::SpeechService& service = speech::SpeechService::Shared();
    service.Clear();
    const size_t before = service.synthesized();
    auto* go = engine::GameObject::Create("PreviewPlayback");
    auto* travelling = go->AddComponent<CameraTravelling>();
    travelling->m_PlaySound = true;
    const double t0 = bench::CpuMs();
    travelling->Setup(pages);
    const double ms = bench::CpuMs() - t0;
    madeMeanwhile = service.synthesized() - before;
    service.WaitIdle();
    engine::Object::DestroyImmediate(go);
    return ms;
}

}  // namespace

int main() {
    bool ok = true;
    if (!speech::SpeechService::Shared().available()) {
        std::fprintf(stderr, "%s\n", speech::SpeechService::Shared().error().c_str());
        return 1;
    }
    const double english = SynthesisMs("en", speech::Voice::Speech, 21);
    const double french = SynthesisMs("fr", speech::Voice::Speech, 11);
    const double thought = SynthesisMs("en", speech::Voice::Thought, 11);
    std::printf(
        "12-word line, made by eSpeak NG on one core: %.1f ms (French %.1f ms, a thought %.1f ms); goal < 30 ms\n",
        english, french, thought);
    ok = ok && english < 30 && french < 30 && thought < 30;

    speech::SpeechService& service = speech::SpeechService::Shared();
    const speech::SpeechLine line{kTwelveWords, "en", speech::Voice::Speech};
    service.Wait(line, audio::AudioSettings::kDefaultSampleRate);
    std::vector<double> cached;
    for (int i = 0; i < 1000; ++i) {
        const double t0 = bench::CpuMs();
        service.Find(line, audio::AudioSettings::kDefaultSampleRate);
        cached.push_back(bench::CpuMs() - t0);
    }
    std::printf("the same line from the cache: %.4f ms\n", bench::Median(cached));

    const auto folder = std::filesystem::temp_directory_path() / ("qcm-bench-speech-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::UseFile(folder / "settings.txt");
    engine::Debug::SetVerbose(false);
    ComicManager& manager = bench::BuildReferenceComic();
    std::vector<double> on, off;
    size_t made = 0, mostMade = 0;
    for (int i = 0; i < 5; ++i) {
        off.push_back(PreviewStartMs(manager, false, made));
        on.push_back(PreviewStartMs(manager, true, made));
        mostMade = std::max(mostMade, made);
    }
    std::printf("starting a preview of the reference comic: %.1f ms read aloud, %.1f ms not (main thread)\n",
                bench::Median(on), bench::Median(off));
    std::printf("lines the worker made while the main thread set the preview up: at most %zu of 26\n", mostMade);
    // Asking for 26 lines is a few map look-ups: it may not cost the main thread a line's synthesis.
    ok = ok && bench::Median(on) < bench::Median(off) + english;
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
