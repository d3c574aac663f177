/*
 * Checks that clips made ahead by ClipPreload equal those decoded straight from the content files.
 * The test preloads, points the assets path at another folder so that loading cannot fall back on
 * the files, then compares name, samples and loudness with a fresh decode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comic/ContentCatalogues.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "sound/ClipPreload.h"
#include "support/EngineTest.h"

namespace {

using ClipPreloadTest = EngineTest;

TEST_F(ClipPreloadTest, TheClipsMadeAheadAreTheOnesTheLoaderWouldMake) {
    audio::AudioClip::RegisterLoader();
    // Kept before the path is switched, because the expected clips are decoded from here.
    const std::filesystem::path content = engine::Application::streamingAssetsPath();
    // Pop comes twice and None names no sound, so three distinct clips are looked up below.
    ClipPreload preload(ContentCatalogues::Shared(), EComicMusic::Wonderland,
                        {EPanelSound::Pop, EPanelSound::None, EPanelSound::Pop, EPanelSound::DoorOpen}, 2);
    // From here on the loader finds no files: what loads was made ahead.
    engine::Application::SetStreamingAssetsPath(dataDir);
    preload.Finish();
    for (const char* path : {"music/Wonderland", "sounds/Pop", "sounds/DoorOpen"}) {
        SCOPED_TRACE(path);
        const audio::AudioClip* clip = engine::Resources::TryLoad<audio::AudioClip>(path);
        ASSERT_TRUE(clip);
        // "music/Wonderland" must give a clip named "Wonderland".
        EXPECT_EQ(clip->name, std::string(path).substr(std::string(path).find('/') + 1));
        std::string error;
        const std::string ext = std::string(path).starts_with("music") ? ".score" : ".sfx";
        auto made = audio::ClipDecoder::DecodeFile(content / (path + ext), error);
        ASSERT_TRUE(made) << error;
        EXPECT_EQ(clip->data()->ToInt16(), made->ToInt16());
        EXPECT_EQ(clip->Loudness(2).integrated, audio::ClipLoudness::Measure(*made, 2).integrated);
    }
}

}  // namespace
