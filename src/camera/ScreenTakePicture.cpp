#include "camera/ScreenTakePicture.h"

#include "analytics/KorvelTracking.h"
#include "camera/CameraTemplates.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/ui/AspectRatioFitter.h"
#include "screens/ScreenManager.h"

namespace {
// The template name of the screen the popup returns to, as navigation events name it.
constexpr const char* kEditComicName = "SCREEN_EditComic";
}  // namespace

void ScreenTakePicture::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    CameraTemplates::LocalizeTexts(transform());
    if (m_Camera)
        m_Camera->onClick.AddListener(this, &ScreenTakePicture::OnCameraActivate);
    if (m_Options)
        m_Options->onClick.AddListener(this, &ScreenTakePicture::OnPictureOptions);
    if (!_falseBackgrounds.empty())
        _selectedBackground = _falseBackgrounds.front();
}

void ScreenTakePicture::OnInit(const std::any& aParameter) {
    (void)aParameter;
    if (m_BackBtn) {
        m_BackBtn->onClick.RemoveAllListeners();
        m_BackBtn->onClick.AddListener(this, &ScreenTakePicture::OnBackButton);
        m_BackBtn->SetInteractable(false);
    }
    if (m_deviceCamera) {
        if (auto* fitter = m_deviceCamera->GetComponent<ui::AspectRatioFitter>())
            fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    }
    Invoke("SetNewBackground", kDefaultBackgroundDelay, [this] { SetNewBackground(); });
}

void ScreenTakePicture::Update() {
    if (m_BackBtn && !m_BackBtn->interactable() && CameraDelivers())
        m_BackBtn->SetInteractable(true);
}

void ScreenTakePicture::SetChromaBackground(graphics::Texture2D* tex) {
    _selectedBackground = tex;
    if (m_deviceCamera)
        m_deviceCamera->ChangeBackground(tex);
}

void ScreenTakePicture::ToggleChroma() {
    if (!m_deviceCamera)
        return;
    m_deviceCamera->ToggleChromaKey();
    m_deviceCamera->ChangeBackground(_selectedBackground.get());
}

void ScreenTakePicture::UpdateChroma() {
    _showOptions = false;
    if (m_deviceCamera)
        m_deviceCamera->ChangeBackground(_selectedBackground.get());
}

void ScreenTakePicture::AdjustChromaThreshold(float value) {
    if (m_deviceCamera)
        m_deviceCamera->AdjustChromaThreshold(value);
}

void ScreenTakePicture::SetNewBackground() {
    if (m_deviceCamera && !_falseBackgrounds.empty())
        m_deviceCamera->ChangeBackground(_falseBackgrounds.front().get());
}

void ScreenTakePicture::OnCameraActivate() {
    if (!CameraDelivers())
        return;
    m_deviceCamera->Stop();
    graphics::Texture2D* still = m_deviceCamera->texture2D();
    if (!still)
        return;
    std::vector<uint8_t> png = still->EncodeToPNG();
    (void)png;
    if (auto* fitter = m_deviceCamera->GetComponent<ui::AspectRatioFitter>())
        fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    m_deviceCamera->CleanUp();
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Popup_TakePicture);
    ShowPanelEditorOrReturn();
    if (screens->GetScreen(EScreen::Overlay_ChromaKey))
        screens->Hide(EScreen::Overlay_ChromaKey);
}

void ScreenTakePicture::ShowPanelEditorOrReturn() {}

void ScreenTakePicture::OnPictureOptions() {
    if (!CameraDelivers() || _showOptions)
        return;
    _showOptions = true;
    ScreenManager::Instance()->Show(EScreen::Overlay_ChromaKey, EScreenHistory::None);
}

void ScreenTakePicture::OnBackButton() {
    if (_showOptions)
        return;
    Track();
    Hide();
}

void ScreenTakePicture::Hide() {
    ScreenManager::Instance()->Hide(EScreen::Popup_TakePicture);
}

bool ScreenTakePicture::OnApplicationBack() {
    ScreenManager* screens = ScreenManager::Instance();
    if (screens->GetScreen(EScreen::Overlay_ChromaKey))
        screens->Hide(EScreen::Overlay_ChromaKey);
    Invoke("Hide", engine::Time::deltaTime(), [this] { Hide(); });
    return BaseScreen::OnApplicationBack();
}

void ScreenTakePicture::Track() {
    const std::string to = kEditComicName;
    const float now = engine::Time::time();
    QuillmoorComicMakerApp* app =
        QuillmoorComicMakerApp::IsInstantiated() ? QuillmoorComicMakerApp::Instance() : nullptr;
    const float since = app ? app->previousScreenTime : 0.0f;
    KorvelTracking::OnEventSend(KorvelEvent{{"event_name", "navigation"},
                                            {"location_from", TemplateName()},
                                            {"location_to", to},
                                            {"time_spent", now - since}});
    if (app) {
        app->previousScreen = to;
        app->previousScreenTime = now;
    }
}

void ScreenTakePicture::RemapReferences(engine::ReferenceMap& map) {
    map(m_PictureTemplate);
    map(m_WebCamRawImage);
    map(m_Camera);
    map(m_Options);
    map(m_deviceCamera);
    map(_falseBackgrounds);
    map(_selectedBackground);
    BaseScreen::RemapReferences(map);
}
