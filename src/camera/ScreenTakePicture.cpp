#include "camera/ScreenTakePicture.h"

#include <algorithm>

#include "analytics/KorvelTracking.h"
#include "camera/CameraTemplates.h"
#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/ScreenEditComic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "screens/PopupNavigation.h"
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
    bool panelGone = false;
    _comicPanel = ComicPanel::FromScreenParameter(aParameter, &panelGone);
    if (panelGone) {
        // Its comic closed in the frame the panel was tapped: there is no panel to take a picture for.
        engine::Debug::LogWarning("The camera was opened for a panel that is gone; it closes");
        Invoke("ClosePanelGone", 0, [] { ScreenManager::Instance()->Hide(EScreen::Popup_TakePicture); });
        return;
    }
    if (m_BackBtn) {
        m_BackBtn->onClick.RemoveAllListeners();
        m_BackBtn->onClick.AddListener(this, &ScreenTakePicture::OnBackButton);
        m_BackBtn->SetInteractable(false);
    }
    TakePanelShape();
    if (m_deviceCamera) {
        if (auto* fitter = m_deviceCamera->GetComponent<ui::AspectRatioFitter>())
            fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    }
    Invoke("SetNewBackground", kDefaultBackgroundDelay, [this] { SetNewBackground(); });
}

void ScreenTakePicture::TakePanelShape() {
    if (!_comicPanel)
        return;
    // The preview is cut by the panel's own mask picture.
    ui::Image* maskImage = nullptr;
    if (m_WebCamRawImage && m_WebCamRawImage->transform()->parent())
        maskImage = m_WebCamRawImage->transform()->parent()->gameObject()->GetComponent<ui::Image>();
    for (ui::Image* image : _comicPanel->GetComponentsInChildren<ui::Image>(true)) {
        if (image->gameObject()->name == "MASK_Picture" && maskImage) {
            maskImage->SetSprite(image->sprite());
            maskImage->type = image->type;
            break;
        }
    }
    // The panel's proportions (its laid-out size: panels stretched by anchors have no size delta of their own),
    // scaled to fill the preview area so that a small panel is still a big picture.
    auto* panelRect = dynamic_cast<ui::RectTransform*>(_comicPanel->transform());
    if (m_PictureTemplate && panelRect) {
        const engine::Rect r = panelRect->rect();
        const engine::Vector2 size{r.width, r.height};
        if (size.x > 0 && size.y > 0) {
            const float scale = std::min(kPreviewWidth / size.x, kPreviewHeight / size.y);
            m_PictureTemplate->SetSizeDelta({size.x * scale, size.y * scale});
        }
    }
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
    const int cameraWidth = m_deviceCamera->cameraTexture()->width();
    const int cameraHeight = m_deviceCamera->cameraTexture()->height();
    m_deviceCamera->Stop();
    graphics::Texture2D* still = m_deviceCamera->texture2D();
    if (!still)
        return;
    if (_comicPanel && _comicPanel->data) {
        ComicPanelData& record = *_comicPanel->data;
        // The old photo's bytes are wiped before the new ones take their place.
        if (_comicPanel->hasPhoto && record.pixels)
            std::fill(record.pixels->begin(), record.pixels->end(), uint8_t(0));
        _comicPanel->hasPhoto = true;
        record.pixels = still->EncodeToPNG();
        if (ComicManager::IsInstantiated()) {
            if (ComicData* comic = ComicManager::Instance()->currentComic()) {
                comic->cameraX = cameraWidth;
                comic->cameraY = cameraHeight;
                const float rotation = m_deviceCamera->rotation();
                if (rotation != 0 && rotation != comic->rotationData)
                    comic->rotationData = rotation;
            }
        }
        _comicPanel->SetImage(m_deviceCamera->gameObject());
    }
    if (auto* fitter = m_deviceCamera->GetComponent<ui::AspectRatioFitter>())
        fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    m_deviceCamera->CleanUp();
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Popup_TakePicture);
    ShowPanelEditorOrReturn();
    if (screens->GetScreen(EScreen::Overlay_ChromaKey))
        screens->Hide(EScreen::Overlay_ChromaKey);
}

void ScreenTakePicture::ShowPanelEditorOrReturn() {
    ScreenManager* screens = ScreenManager::Instance();
    if (_comicPanel && screens->m_ScreenMap.ContainsKey(EScreen::Popup_EditPanel) &&
        screens->m_ScreenMap[EScreen::Popup_EditPanel].m_Screen) {
        screens->ShowWithParameter(EScreen::Popup_EditPanel, _comicPanel, EScreenHistory::None);
        return;
    }
    // Without a panel editor in the app the popup closes onto the comic, which hears what the editor would say.
    ReturnToComic();
}

void ScreenTakePicture::ReturnToComic() {
    if (auto* editComic = ScreenManager::Instance()->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic)) {
        editComic->CheckComicReady();
        editComic->OnPopupComplete();
    }
}

void ScreenTakePicture::OnPictureOptions() {
    if (!CameraDelivers() || _showOptions)
        return;
    _showOptions = true;
    ScreenManager::Instance()->Show(EScreen::Overlay_ChromaKey, EScreenHistory::None);
}

void ScreenTakePicture::OnBackButton() {
    if (_showOptions)
        return;
    if (_comicPanel && _comicPanel->hasPhoto) {
        Hide();
        return;
    }
    ScreenManager::Instance()->Hide(EScreen::Popup_TakePicture);
    Track();
    ReturnToComic();
}

void ScreenTakePicture::Hide() {
    ScreenManager::Instance()->Hide(EScreen::Popup_TakePicture);
    if (_comicPanel && _comicPanel->hasPhoto)
        ShowPanelEditorOrReturn();
    else
        ReturnToComic();
}

bool ScreenTakePicture::OnApplicationBack() {
    ScreenManager* screens = ScreenManager::Instance();
    if (screens->GetScreen(EScreen::Overlay_ChromaKey))
        screens->Hide(EScreen::Overlay_ChromaKey);
    Invoke("Hide", engine::Time::deltaTime(), [this] { Hide(); });
    return BaseScreen::OnApplicationBack();
}

void ScreenTakePicture::Track() {
    SendPopupNavigation(TemplateName(), kEditComicName);
}

void ScreenTakePicture::RemapReferences(engine::ReferenceMap& map) {
    map(m_PictureTemplate);
    map(m_WebCamRawImage);
    map(m_Camera);
    map(m_Options);
    map(m_deviceCamera);
    map(_falseBackgrounds);
    map(_selectedBackground);
    map(_comicPanel);
    BaseScreen::RemapReferences(map);
}
