#pragma once
// The rendering screen: it saves the comic, plays it once on its companion's travelling camera while the video
// recorder films it and hears its music and panel sounds, shows the progress, and then offers to watch the video,
// save it to the gallery, or leave with Done (which may grant the tenth-rendering reward). The video itself is
// temporary: it is deleted when the screen goes. Minimising the window while recording fails the rendering.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextBase.h"
#include "rendering/ComicRecording.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupRenderingCanvas;

class ScreenRendering : public BaseScreen {
public:
    static constexpr const char* RENDER_COUNT = "RenderCount";
    static constexpr float RECORD_DELAY = 1.0f;  // seconds between the screen's start and the recording's
    static constexpr float FAIL_DELAY = 0.16f;
    static constexpr int RENDER_WIDTH = 1600;  // width of the preview texture the playback is filmed into

    ScreenRendering() = default;
    ScreenRendering(const ScreenRendering& other) = default;

    engine::Ref<ui::Slider> m_ProgressBar;
    engine::Ref<ui::TextBase> m_ProgressText;
    engine::Ref<ui::RawImage> m_ComicRenderImage;
    engine::Ref<SmartButton> m_PlayMovie;
    engine::Ref<SmartButton> m_SaveOnDevice;
    engine::Ref<SmartButton> m_Done;
    engine::Ref<SmartButton> m_PreviewPlay;  // the play sign over the finished video's cover
    engine::Ref<engine::Transform> m_ComicCoverContainer;
    engine::Ref<engine::GameObject> m_FinishedPanel;  // play, save and Done, shown once the video is made
    engine::Ref<ui::TextBase> m_RenderCompleteText;   // "TXT_RenderComplete"

    // Where a finished video is put; empty: the temporary folder (tests and tools choose their own).
    static inline std::filesystem::path videoFolder;
    // The video's size; 0 x 0: half the screen.
    static inline int videoWidth = 0, videoHeight = 0;

    void StartRecording();
    void StopRecording();
    void OnVideoCreated(const std::string& path);
    void OnFailDelay();
    void CanSaveToCameraRoll(const std::string& hasPermission);
    void EnableCameraRollSave(bool granted);
    void PermissionGrantedCallback(const std::string& permission, bool isGranted);
    void TrackSave();
    void ShowRemainingPopup();
    void PlayMovie();

    bool isRecording() const { return _isRecording; }
    bool renderComplete() const { return mRenderComplete; }
    bool saved() const { return mSaved; }
    const std::string& savePath() const { return _savePath; }
    float totalTime() const { return _totalTime; }
    float percentageComplete() const { return t_PercentageComplete; }
    const std::filesystem::path& savedCopy() const { return mSavedCopy; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnBeforeHide() override;
    bool OnApplicationBack() override;

private:
    PopupRenderingCanvas* Popup() const;
    void SetRenderComplete();
    // The cover drawn twice: small beside the preview, and as the finished video's picture in the preview.
    void MakeCoverPictures(int previewWidth, int previewHeight);

    std::shared_ptr<ComicRecording> mRecording;
    engine::Ref<graphics::RenderTexture> _cameraTexture;
    engine::Ref<graphics::Texture2D> mCoverTexture;
    engine::Ref<graphics::Texture2D> mPosterTexture;
    bool _isRecording = false;
    bool mRenderComplete = false;
    bool mSaved = false;
    bool mFailed = false;
    std::string _savePath;
    std::filesystem::path mSavedCopy;
    float _currentTime = 0;
    float _totalTime = 0;
    float t_PercentageComplete = 0;
};
