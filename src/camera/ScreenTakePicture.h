#pragma once
// The popup in which a child photographs toys for one comic panel: the live camera cut to the panel's shape,
// the green-screen options, and the shutter that stores the photo in the panel record and hands the picture
// over to the panel view.
#include <any>
#include <string>
#include <vector>

#include "camera/DeviceCamera.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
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
    engine::Ref<DeviceCamera> m_deviceCamera;
    std::vector<engine::Ref<graphics::Texture2D>> _falseBackgrounds;

    // Seconds after opening before the default background is set (the camera is usually open by then).
    static constexpr float kDefaultBackgroundDelay = 1.0f;
    // The largest preview, in reference units; the panel's shape is scaled to fill it.
    static constexpr float kPreviewWidth = 1440;
    static constexpr float kPreviewHeight = 1080;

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
    void Track();

    void Awake() override;
    void Update() override;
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

    bool _showOptions = false;
    engine::Ref<ComicPanel> _comicPanel;
    engine::Ref<graphics::Texture2D> _selectedBackground;
};
