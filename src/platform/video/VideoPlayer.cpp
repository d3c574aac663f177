/*
 * Plays a video file on a full-screen canvas. PlayFullScreen stops a running player, then calls
 * Open and Build, in that order because Build needs the decoder, texture and clip that Open makes.
 * Open decodes all the sound at once, while Update decodes the pictures as their time comes.
 * Update advances mTime by unscaled frame time, copies due pictures into the texture through Show,
 * and calls Stop at the end. Stop is the common way out for the end, Escape, the close button and
 * a replacing player.
 */
#include "platform/video/VideoPlayer.h"

#include <vector>

#include "platform/audio/AudioSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/video/VideoDecoder.h"

namespace video {

namespace {

engine::Ref<VideoPlayer>& Current() {
    static engine::Ref<VideoPlayer> player;
    return player;
}

// Above every screen and popup of the app.
constexpr int kSortingOrder = 30000;

}  // namespace

VideoPlayer* VideoPlayer::current() {
    return Current().get();
}

double VideoPlayer::duration() const {
    return mDecoder ? mDecoder->duration() : 0.0;
}

VideoPlayer* VideoPlayer::PlayFullScreen(const std::filesystem::path& file, std::function<void()> onFinished) {
    // The old player's callback runs inside this Stop, before the new file is opened, and so even
    // if the new file then fails.
    if (VideoPlayer* playing = current())
        playing->Stop();
    engine::GameObject* root = ui::TemplateBuilder::Screen("PNL_VideoPlayer", "Top");
    engine::Object::DontDestroyOnLoad(root);
    if (auto* canvas = root->GetComponent<ui::Canvas>())
        canvas->sortingOrder = kSortingOrder;
    VideoPlayer* player = root->AddComponent<VideoPlayer>();
    if (!player->Open(file)) {
        engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    player->mOnFinished = std::move(onFinished);
    player->Build();
    Current() = player;
    return player;
}

bool VideoPlayer::Open(const std::filesystem::path& file) {
    const int rate = audio::AudioSettings::outputSampleRate();
    const int channels = int(audio::AudioSettings::speakerMode());
    mDecoder = std::make_shared<VideoDecoder>();
    std::string error;
    if (!mDecoder->Open(file, error, rate, channels, true, false)) {
        engine::Debug::LogWarning("The video cannot be played: " + error);
        return false;
    }
    if (!graphics::Texture::IsValidSize(mDecoder->width(), mDecoder->height())) {
        engine::Debug::LogWarning("The video cannot be played: its pictures of " + std::to_string(mDecoder->width()) +
                                  " x " + std::to_string(mDecoder->height()) + " are too large");
        return false;
    }
    // The sound is decoded ahead into one clip, so the mixer plays it in step with game time.
    VideoDecoder sound;
    // A file whose sound is missing or cannot be opened still plays, only silently; the error text
    // is not used here.
    if (sound.Open(file, error, rate, channels, false, true) && sound.hasSound()) {
        std::vector<float> samples;
        // Pictures are switched off in this decoder, so the loop ends at End or Error, and after
        // an Error the sound decoded so far is kept.
        for (VideoDecoder::Item item; (item = sound.Next()) == VideoDecoder::Item::Sound;)
            samples.insert(samples.end(), sound.samples().begin(), sound.samples().end());
        // A clip needs at least one sample per channel. 96000 floats in 2 channels make 48000
        // frames, one second at 48 kHz.
        if (samples.size() >= size_t(channels)) {
            audio::AudioClip* clip =
                audio::AudioClip::Create("VideoSound", int(samples.size() / size_t(channels)), channels, rate);
            clip->SetData(std::span<const float>(samples), 0);
            mSoundClip = clip;
        }
    }
    mTexture =
        engine::Object::New<graphics::Texture2D>(mDecoder->width(), mDecoder->height(), graphics::TextureFormat::RGB24);
    return true;
}

void VideoPlayer::Build() {
    engine::Transform* root = transform();
    ui::TemplateBuilder::StretchPanel("PNL_Background", root, 0, engine::Color::black());
    auto* go = engine::GameObject::CreateWith<ui::RectTransform>("IMG_Video", root);
    auto* rect = static_cast<ui::RectTransform*>(go->transform());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = go->AddComponent<ui::RawImage>();
    image->SetTexture(mTexture);
    image->SetRaycastTarget(false);
    auto* fitter = go->AddComponent<ui::AspectRatioFitter>();
    fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::FitInParent);
    fitter->SetAspectRatio(float(mDecoder->width()) / float(mDecoder->height()));
    auto* icon = engine::Resources::TryLoad<graphics::Sprite>("ui/icon-close");
    ui::Button* close =
        ui::TemplateBuilder::MakeButton("BTN_Close", root, "", icon, {-120, -120},
                                        {ui::Theme::kButtonSize, ui::Theme::kButtonSize}, ui::Theme::kPrimary, {1, 1});
    close->onClick.AddListener([this] { Stop(); }, this);
    if (mSoundClip) {
        mSound = gameObject()->AddComponent<audio::AudioSource>();
        mSound->SetClip(mSoundClip);
        mSound->Play();
    }
}

void VideoPlayer::Show(const graphics::Surface& picture) {
    graphics::Texture2D* texture = mTexture;
    if (!texture)
        return;
    picture.Flush();
    const int w = texture->width(), h = texture->height();
    engine::Color32* out = texture->mutableData();
    for (int y = 0; y < h; ++y) {
        // The texture's rows start at the bottom; the picture is opaque, so its colours need no un-premultiplying.
        const uint32_t* row = picture.row(h - 1 - y);
        engine::Color32* dst = out + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t px = row[x];
            // For example 0xFF204060 gives red 32, green 64 and blue 96; the alpha byte is
            // replaced by 255.
            dst[x] = engine::Color32{uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), 255};
        }
    }
    texture->Apply(false);
    ++mPictures;
}

// With 30 pictures a second and updates 0.1 seconds apart, the first call shows the picture at 0
// and moves mTime to 0.1. The second shows those at 0.033, 0.067 and 0.1, each overwriting the one
// before, and keeps the one at 0.133 pending.
void VideoPlayer::Update() {
    if (mFinished)
        return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        Stop();
        return;
    }
    // Shows every picture that is due by now (the last one stays on screen).
    while (!mEnded) {
        if (!mPending) {
            VideoDecoder::Item item = mDecoder->Next();
            if (item == VideoDecoder::Item::Error)
                engine::Debug::LogWarning("The video stopped early: " + mDecoder->error());
            if (item == VideoDecoder::Item::End || item == VideoDecoder::Item::Error)
                mEnded = true;
            if (item != VideoDecoder::Item::Picture)
                continue;
            mPending = true;
        }
        // The small tolerance lets a picture through whose time differs from mTime only by
        // rounding.
        if (mDecoder->pictureTime() > mTime + 1e-6)
            break;
        Show(mDecoder->picture());
        mPending = false;
    }
    mTime += engine::Time::unscaledDeltaTime();
    // Running out of pictures is not enough: the last one stays up until the stated duration has
    // passed, also after a decoding error. With an unknown duration of 0 the player stops as soon
    // as the decoder ends.
    if (mEnded && !mPending && mTime >= mDecoder->duration())
        Stop();
}

void VideoPlayer::Stop() {
    if (mFinished)
        return;
    // Set first, so that a second Stop, or an Update before the object is gone, does nothing and
    // the callback runs at most once.
    mFinished = true;
    if (mSound)
        mSound->Stop();
    // Moved to a local and called last, when this player is already shut down, so the callback may
    // start another video itself.
    auto done = std::move(mOnFinished);
    engine::Object::Destroy(gameObject());
    if (done)
        done();
}

void VideoPlayer::OnDestroy() {
    if (mTexture)
        engine::Object::Destroy(mTexture.get());
    if (mSoundClip)
        engine::Object::Destroy(mSoundClip.get());
}

}  // namespace video
