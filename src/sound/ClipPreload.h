#pragma once
// Makes the clips that a recording of a comic will play (its music and its panel sounds: synthesized, which takes a
// while for a track) and measures their loudness on a worker thread, so that the work overlaps with building the
// comic's pages on the main thread. Finish hands them to the resources, where the sound manager then finds them
// loaded. A clip that cannot be made is left to the ordinary loading, which reports it. It serves a start-up that has
// loaded none of these clips yet (`comic-tool export`).
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comic/EComicMusic.h"
#include "comic/EPanelSound.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/SampleBuffer.h"

class ContentCatalogues;

class ClipPreload {
public:
    // Starts making the clips of `music` and `sounds`, as the catalogues name them, for an output of `channels`.
    ClipPreload(const ContentCatalogues& catalogues, EComicMusic music, const std::vector<EPanelSound>& sounds,
                int channels);
    // Waits for the worker; what it made and Finish did not take is dropped.
    ~ClipPreload();
    ClipPreload(const ClipPreload&) = delete;
    ClipPreload& operator=(const ClipPreload&) = delete;

    // Main thread: waits for the worker and registers every clip it made under its resource path.
    void Finish();

private:
    struct Clip {
        std::string path;  // resource path ("music/Adventure")
        std::shared_ptr<audio::SampleBuffer> data;
        audio::ClipLoudness loudness;
    };
    void Make(const std::filesystem::path& content);

    std::vector<Clip> mClips;
    int mChannels;
    std::thread mWorker;
};
