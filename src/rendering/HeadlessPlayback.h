#pragma once
// The comic manager's current comic played once through the travelling camera with no window, its music and
// panel sounds on the music channel, one frame at the recording rate after another: what `comic-tool export`
// records, and what the export benchmark measures.
#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"
#include "presentation/CameraTravelling.h"

class ComicManager;

class HeadlessPlayback {
public:
    // Starts what a playback with no window needs (picture loaders, the sound and comic managers) and returns the
    // comic manager.
    static ComicManager& StartManagers();

    // Copies the shown comic's pages into a playback and brings its first page into view; the comic's own
    // views are hidden meanwhile. The sound manager must exist.
    explicit HeadlessPlayback(ComicManager& manager);
    // Stops the music, removes the playback and shows the comic's views again.
    ~HeadlessPlayback();
    HeadlessPlayback(const HeadlessPlayback&) = delete;
    HeadlessPlayback& operator=(const HeadlessPlayback&) = delete;

    graphics::Camera* camera() const;
    // The music channel, which also carries the panel sounds.
    audio::AudioSource* music() const;
    // The voice channel, which reads the comic aloud.
    audio::AudioSource* voice() const;
    // The layouts' durations and the reading pauses, in seconds.
    float expectedSeconds() const { return mExpectedSeconds; }

    // Plays from the start until the last page is done, calling `afterFrame` with the frame number after each
    // frame; stops early when it returns false, and well after the expected length if the playback never ends.
    // True when the playback came to its end.
    bool Run(const std::function<bool(int)>& afterFrame);

    // Runs the moment the last page is done, before that frame is filmed: where a recording stops, as the app's
    // does, so that its video ends on the page.
    std::function<void()> atEnd;

private:
    ComicManager& mManager;
    engine::HeadlessHost mHost;
    engine::Ref<engine::GameObject> mObject;
    engine::Ref<CameraTravelling> mTravelling;
    float mExpectedSeconds = 0;
};
