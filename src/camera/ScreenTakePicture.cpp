#include "camera/ScreenTakePicture.h"

#include <algorithm>

#include "analytics/KorvelTracking.h"
#include "camera/PictureImport.h"
#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/PhotoEdit.h"
#include "editing/ScreenEditComic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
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
    // The hint speaks of the camera until a picture from the computer is shown (Update switches it then).
    if (m_Hint)
        m_Hint->SetText(localization::LocalizationManager::GetTranslation(kCameraHintTerm));
    if (m_Camera)
        m_Camera->onClick.AddListener(this, &ScreenTakePicture::OnCameraActivate);
    if (m_Options)
        m_Options->onClick.AddListener(this, &ScreenTakePicture::OnPictureOptions);
    if (m_MyPictures)
        m_MyPictures->onClick.AddListener(this, &ScreenTakePicture::OnMyPictures);
    if (m_LiveCamera) {
        m_LiveCamera->onClick.AddListener(this, &ScreenTakePicture::OnLiveCamera);
        m_LiveCamera->gameObject()->SetActive(false);
    }
    if (!_falseBackgrounds.empty())
        _selectedBackground = _falseBackgrounds.front();
}

void ScreenTakePicture::OnInit(const std::any& aParameter) {
    std::filesystem::path picture;
    bool panelGone = false;
    if (const auto* dropped = std::any_cast<SDroppedPicture>(&aParameter)) {
        _comicPanel = dropped->panel;
        panelGone = !dropped->panel;
        picture = dropped->file;
    } else {
        _comicPanel = ComicPanel::FromScreenParameter(aParameter, &panelGone);
    }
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
    PlacePreview();
    if (!picture.empty())
        ShowPictureFile(picture);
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
}

void ScreenTakePicture::PlacePreview() {
    auto* area =
        m_PictureTemplate ? dynamic_cast<ui::RectTransform*>(m_PictureTemplate->transform()->parent()) : nullptr;
    if (!_comicPanel || !area)
        return;
    // The panel as the screen shows it, in the preview's parent (whose pivot is its centre), wherever the page lies
    // and however the page is scaled.
    engine::Vector2 panelSize, centre;
    _comicPanel->GetRelativeSizeAndPosition(area, panelSize, centre);
    const engine::Rect r{centre.x - panelSize.x * 0.5f, centre.y - panelSize.y * 0.5f, panelSize.x, panelSize.y};
    if (r.width <= 0 || r.height <= 0)
        return;
    const engine::Rect free = area->rect();
    const float left = free.x + kSideColumn, right = free.x + free.width - kSideColumn;
    const float bottom = free.y + kBottomBand, top = free.y + free.height - kTopBand;
    // The largest preview in the panel's shape, and the least it may shrink to stay centred over the panel.
    const float largest = std::min({kPreviewWidth / r.width, kPreviewHeight / r.height,
                                    std::max(right - left, 1.0f) / r.width, std::max(top - bottom, 1.0f) / r.height});
    const float halfLeastW = r.width * largest * kLeastPreview * 0.5f;
    const float halfLeastH = r.height * largest * kLeastPreview * 0.5f;
    auto keep = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; };
    // A panel off the screen (on a page the comic is still turning to) has the preview in the middle meanwhile.
    const bool onScreen =
        centre.x >= free.x && centre.x <= free.x + free.width && centre.y >= free.y && centre.y <= free.y + free.height;
    const float cx = onScreen ? keep(centre.x, left + halfLeastW, right - halfLeastW) : (left + right) * 0.5f;
    const float cy = onScreen ? keep(centre.y, bottom + halfLeastH, top - halfLeastH) : (bottom + top) * 0.5f;
    // As large as the room on every side of that centre allows: a small panel is still a big picture, and a big
    // one stays clear of the buttons, the title and the hint.
    const float halfW = std::min(cx - left, right - cx), halfH = std::min(cy - bottom, top - cy);
    const float scale = std::min({largest, 2 * halfW / r.width, 2 * halfH / r.height});
    const engine::Vector2 size{r.width * scale, r.height * scale};
    const engine::Vector2 position{cx, cy};
    if ((m_PictureTemplate->sizeDelta() - size).magnitude() > 0.5f)
        m_PictureTemplate->SetSizeDelta(size);
    if ((m_PictureTemplate->anchoredPosition() - position).magnitude() > 0.5f)
        m_PictureTemplate->SetAnchoredPosition(position);
}

void ScreenTakePicture::Update() {
    if (m_BackBtn && !m_BackBtn->interactable() && CameraDelivers())
        m_BackBtn->SetInteractable(true);
    const bool picture = m_deviceCamera && m_deviceCamera->showingPicture();
    if (m_LiveCamera) {
        const bool live = picture && m_deviceCamera->cameraTexture();
        if (m_LiveCamera->gameObject()->activeSelf() != live)
            m_LiveCamera->gameObject()->SetActive(live);
    }
    if (m_Hint && picture != mShowsPictureHint) {
        mShowsPictureHint = picture;
        m_Hint->SetText(
            localization::LocalizationManager::GetTranslation(picture ? kPictureHintTerm : kCameraHintTerm));
    }
    // A picture placed before the camera opened is placed again for the camera's own size.
    if (!mPictureFile.empty() && m_deviceCamera && m_deviceCamera->showingPicture() &&
        (m_deviceCamera->stillWidth() != mPictureWidth || m_deviceCamera->stillHeight() != mPictureHeight)) {
        mPictureWidth = m_deviceCamera->stillWidth();
        mPictureHeight = m_deviceCamera->stillHeight();
        ShowPictureFile(std::filesystem::path(mPictureFile));
    }
    TakeDroppedPicture();
}

void ScreenTakePicture::LateUpdate() {
    PlacePreview();
}

void ScreenTakePicture::TakeDroppedPicture() {
    const std::vector<std::string>& files = engine::Input::droppedFiles();
    if (files.empty())
        return;
    ScreenManager* screens = ScreenManager::Instance();
    // Over the picture browser or the green-screen overlays the drop waits for nobody: those take no pictures.
    if (screens->GetScreen(EScreen::Popup_PictureBrowser) || screens->GetScreen(EScreen::Overlay_ChromaKey) ||
        screens->GetScreen(EScreen::Overlay_BackgroundSelect))
        return;
    if (files.size() > 1)
        engine::Debug::Log("ScreenTakePicture: " + std::to_string(files.size()) +
                           " pictures were dropped; the first goes into this panel");
    ShowPictureFile(files.front());
}

graphics::PictureFit ScreenTakePicture::PictureFrame() const {
    graphics::PictureFit fit;
    if (m_deviceCamera)
        m_deviceCamera->UprightStillSize(fit.width, fit.height);
    else
        fit = {camera::CameraRequest{}.width, camera::CameraRequest{}.height};
    auto* panelRect = _comicPanel ? dynamic_cast<ui::RectTransform*>(_comicPanel->transform()) : nullptr;
    if (panelRect && panelRect->rect().width > 0 && panelRect->rect().height > 0)
        fit.visibleAspect = panelRect->rect().width / panelRect->rect().height;
    return fit;
}

void ScreenTakePicture::ShowPicture(graphics::DecodedImage picture, const std::filesystem::path& file) {
    if (!m_deviceCamera || picture.pixels.empty())
        return;
    const graphics::PictureFit frame = PictureFrame();
    if (picture.width != frame.width || picture.height != frame.height) {
        // Placed for another size (the camera opened meanwhile): read again for this one.
        ShowPictureFile(file);
        return;
    }
    m_deviceCamera->ShowPicture(PictureImport::ToTexture(std::move(picture)));
    m_deviceCamera->ChangeBackground(_selectedBackground.get());
    mPictureFile = file;
    mPictureWidth = m_deviceCamera->stillWidth();
    mPictureHeight = m_deviceCamera->stillHeight();
    if (m_Message)
        m_Message->Hide();
}

bool ScreenTakePicture::ShowPictureFile(const std::filesystem::path& file) {
    graphics::DecodedImage picture;
    const graphics::PictureDecoder::Result result = PictureImport::Load(file, PictureFrame(), picture);
    if (!result) {
        if (m_Message)
            m_Message->Show(PictureImport::MessageTerm(result.problem));
        return false;
    }
    ShowPicture(std::move(picture), file);
    return true;
}

void ScreenTakePicture::OnMyPictures() {
    if (_showOptions)
        return;
    // The green-screen overlays lie above every popup: they make way for the browser.
    ScreenManager* screens = ScreenManager::Instance();
    for (EScreen overlay : {EScreen::Overlay_ChromaKey, EScreen::Overlay_BackgroundSelect}) {
        if (screens->GetScreen(overlay))
            screens->Hide(overlay);
    }
    screens->Show(EScreen::Popup_PictureBrowser, EScreenHistory::None);
}

void ScreenTakePicture::OnLiveCamera() {
    if (!m_deviceCamera)
        return;
    m_deviceCamera->ShowCamera();
    m_deviceCamera->ChangeBackground(_selectedBackground.get());
    mPictureFile.clear();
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
    // The popup's selection is applied again after the flip, so the camera has the current picture
    // whichever way the keying went.
    m_deviceCamera->ChangeBackground(_selectedBackground.get());
}

void ScreenTakePicture::UpdateChroma() {
    // _showOptions is set by OnPictureOptions and cleared here when the overlay initialises. In
    // between it blocks a second opening and the back button.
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
    // The still has the camera's size (a picture from the computer was placed into that size too).
    const int cameraWidth = still->width();
    const int cameraHeight = still->height();
    if (_comicPanel && _comicPanel->data) {
        // The old photo is kept by the undo history (which wipes it when it lets it go).
        PhotoEdit::Replace(*_comicPanel, still->EncodeToPNG(), {cameraWidth, cameraHeight, m_deviceCamera->rotation()});
        _comicPanel->hasPhoto = true;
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
    // A panel that already has a photo goes on to its editor and no navigation event is sent;
    // without one, the event is sent and the comic is told.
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
    // Hide waits for about one frame's time, so the base class handles the back first and its
    // result is what the caller gets.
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
    map(m_MyPictures);
    map(m_LiveCamera);
    map(m_Message);
    map(m_Hint);
    map(m_deviceCamera);
    map(_falseBackgrounds);
    map(_selectedBackground);
    map(_comicPanel);
    BaseScreen::RemapReferences(map);
}
