#pragma once
// The full-screen video player: shows a video file over everything else, letterboxed on black, with its sound
// through the audio system, and ends at the video's end, on the back key (Escape) or on a tap on its close
// button ("BTN_Close"). It plays in game time, so on the headless host it decodes the whole video at the
// host's pace and reports the end like anywhere else.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Texture2D.h"

namespace video {

class VideoDecoder;

class VideoPlayer : public engine::Behaviour {
public:
    // Starts playing `file`; `onFinished` runs once when it ends or is closed. A file that cannot be played
    // is logged as a warning, and then nullptr comes back and `onFinished` is not called.
    static VideoPlayer* PlayFullScreen(const std::filesystem::path& file, std::function<void()> onFinished = {});
    // The player on screen, or nullptr.
    static VideoPlayer* current();

    // Ends the playback now.
    void Stop();
    int picturesShown() const { return mPictures; }
    double position() const { return mTime; }
    double duration() const;

    void Update() override;
    void OnDestroy() override;

private:
    bool Open(const std::filesystem::path& file);
    void Show(const graphics::Surface& picture);
    void Build();

    std::shared_ptr<VideoDecoder> mDecoder;  // shared by copies, which the engine may make
    engine::Ref<graphics::Texture2D> mTexture;
    engine::Ref<audio::AudioClip> mSoundClip;
    engine::Ref<audio::AudioSource> mSound;
    std::function<void()> mOnFinished;
    double mTime = 0;
    bool mPending = false;  // a decoded picture waits for its time
    bool mEnded = false;    // the decoder has nothing more
    bool mFinished = false;
    int mPictures = 0;
};

}  // namespace video
