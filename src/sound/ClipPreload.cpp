/*
 * The constructor completes the list of clips before it starts the worker, the worker fills in
 * each entry's data and loudness, and Finish joins the worker before reading them. That order is
 * the only synchronisation: mClips has no lock, so nothing else may touch it while the worker
 * runs.
 */
#include "sound/ClipPreload.h"

#include <pthread.h>
#include <algorithm>

#include "comic/ContentCatalogues.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

ClipPreload::ClipPreload(const ContentCatalogues& catalogues, EComicMusic music, const std::vector<EPanelSound>& sounds,
                         int channels)
    : mChannels(channels) {
    // Panels that share a sound give one entry, and an empty path gives none.
    auto add = [&](const std::string& path) {
        const bool known = std::any_of(mClips.begin(), mClips.end(), [&](const Clip& c) { return c.path == path; });
        if (!path.empty() && !known)
            mClips.push_back({path, nullptr, {}});
    };
    add((*catalogues.music)[music].soundFile);
    for (EPanelSound sound : sounds) {
        const PanelSound& record = (*catalogues.sounds)[sound];
        if (sound != EPanelSound::None && !record.clip)
            add(record.clipString);
    }
    // Started last, because growing mClips later would move the entries under the worker.
    if (!mClips.empty())
        mWorker = std::thread([this, content = engine::Application::streamingAssetsPath()] { Make(content); });
}

ClipPreload::~ClipPreload() {
    if (mWorker.joinable())
        mWorker.join();
}

void ClipPreload::Make(const std::filesystem::path& content) {
    pthread_setname_np(pthread_self(), "qcm-clips");
    // The music first: it takes the longest.
    for (Clip& clip : mClips) {
        for (const std::string& ext : audio::ClipDecoder::Extensions()) {
            // With an error code a failed check counts as no file instead of throwing, which would
            // end the program from this thread.
            std::error_code ec;
            const std::filesystem::path file = content / (clip.path + ext);
            if (!std::filesystem::is_regular_file(file, ec))
                continue;
            std::string error;
            clip.data = audio::ClipDecoder::DecodeFile(file, error);
            if (clip.data)
                clip.loudness = audio::ClipLoudness::Measure(*clip.data, mChannels);
            // The first extension that has a file decides, even when decoding it failed and data
            // stays null.
            break;
        }
    }
}

void ClipPreload::Finish() {
    if (mWorker.joinable())
        mWorker.join();
    for (Clip& clip : mClips) {
        if (!clip.data)
            continue;
        // "music/Adventure" is named "Adventure"; a path without a slash is its own name.
        const std::string name =
            clip.path.substr(clip.path.rfind('/') == std::string::npos ? 0 : clip.path.rfind('/') + 1);
        auto* asset = engine::Object::New<audio::AudioClip>(name, std::move(clip.data));
        asset->SetLoudness(clip.loudness, mChannels);
        engine::Resources::RegisterAsset(clip.path, asset);
    }
    mClips.clear();
}
