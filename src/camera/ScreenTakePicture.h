#pragma once
// The popup in which a child photographs toys for one comic panel: the live camera cut to the panel's shape and
// laid over the panel, the green-screen options, and the shutter that stores the photo in the panel record and
// hands the picture over to the panel view. A picture from the computer (chosen in "My Pictures" or dropped on
// the window) can stand in for the camera: it is keyed and taken just like a camera frame.
#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/DeviceCamera.h"
#include "camera/MessageBanner.h"
#include "editing/SDroppedPicture.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/DecodedImage.h"
#include "platform/graphics/PictureFit.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextBase.h"
#include "presentation/ComicPanel.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class ScreenTakePicture : public BaseScreen {
public:
    ScreenTakePicture() = default;
    ScreenTakePicture(const ScreenTakePicture& other) = default;

    engine::Ref<ui::RectTransform> m_PictureTemplate;
    engine::Ref<ui::RawImage> m_WebCamRawImage;
    engine::Ref<SmartButton> m_Camera;
    engine::Ref<SmartButton> m_Options;
    engine::Ref<SmartButton> m_MyPictures;
    // Shown while a picture from the computer stands in for the live camera.
    engine::Ref<SmartButton> m_LiveCamera;
    engine::Ref<MessageBanner> m_Message;
    // Says what to do: put toys in front of the camera, or take the picture from the computer.
    engine::Ref<ui::TextBase> m_Hint;
    engine::Ref<DeviceCamera> m_deviceCamera;
    std::vector<engine::Ref<graphics::Texture2D>> _falseBackgrounds;

    static constexpr const char* kCameraHintTerm = "UI/SCREEN/TakePicture/Hint";
    static constexpr const char* kPictureHintTerm = "UI/SCREEN/TakePicture/PictureHint";
    // Seconds after opening before the default background is set (the camera is usually open by then).
    static constexpr float kDefaultBackgroundDelay = 1.0f;
    // The largest preview, in reference units; the panel's shape is scaled to fill it.
    static constexpr float kPreviewWidth = 1300;
    static constexpr float kPreviewHeight = 1080;
    // The screen's edges the preview keeps clear of, in reference units: the button columns at either side, the
    // title above and the hint below.
    static constexpr float kSideColumn = 374;
    static constexpr float kTopBand = 170;
    static constexpr float kBottomBand = 150;
    // The part of its largest size the preview keeps when a panel near an edge would squeeze it; it moves off the
    // panel's centre rather than shrink further.
    static constexpr float kLeastPreview = 0.6f;

    ComicPanel* comicPanel() const { return _comicPanel.get(); }

    float chromaThreshold() const { return m_deviceCamera ? m_deviceCamera->chromaThreshold() : 0.0f; }
    bool chromaEnabled() const { return m_deviceCamera && m_deviceCamera->greenScreenSelected; }
    bool showOptions() const { return _showOptions; }
    graphics::Texture2D* selectedBackground() const { return _selectedBackground.get(); }

    void SetChromaBackground(graphics::Texture2D* tex);
    void ToggleChroma();
    void UpdateChroma();
    void AdjustChromaThreshold(float value);
    void SetNewBackground();
    void OnCameraActivate();
    void OnPictureOptions();
    void OnMyPictures();
    void OnLiveCamera();
    void Track();

    // The frame a picture from the computer is placed into: the still's size, the panel's shape seen.
    graphics::PictureFit PictureFrame() const;
    // Puts a picture already placed into PictureFrame() in the preview, in place of the camera.
    void ShowPicture(graphics::DecodedImage picture, const std::filesystem::path& file);
    // Reads a picture file into the preview; for a file that cannot be used, the popup says so and the camera
    // stays. False in that case.
    bool ShowPictureFile(const std::filesystem::path& file);
    // The picture file standing in for the camera, or empty.
    const std::filesystem::path& pictureFile() const { return mPictureFile; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    bool CameraDelivers() const { return m_deviceCamera && m_deviceCamera->deliversFrames(); }
    void OnBackButton();
    void Hide();
    // Leaves for the panel editor when it exists, else back to the comic.
    void ShowPanelEditorOrReturn();
    // Tells the edit-comic screen underneath that the popup is done.
    void ReturnToComic();

    void TakePanelShape();
    // Centres the preview over the panel, as large as the screen allows around that centre.
    void PlacePreview();
    void TakeDroppedPicture();

    bool _showOptions = false;
    engine::Ref<ComicPanel> _comicPanel;
    engine::Ref<graphics::Texture2D> _selectedBackground;
    std::filesystem::path mPictureFile;
    // The still size the shown picture was placed for: when the camera opens at another size, it is placed again.
    int mPictureWidth = 0, mPictureHeight = 0;
    bool mShowsPictureHint = false;
};
