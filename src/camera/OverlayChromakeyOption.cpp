/*
 * Ties the keying controls to the take-picture popup, which holds the real state. Awake copies
 * that state into the toggle and the slider, OnInit attaches the listeners, and from then on each
 * change goes straight to the popup. Without the popup, only the close button is connected.
 */
#include "camera/OverlayChromakeyOption.h"

#include "camera/ScreenTakePicture.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void OverlayChromakeyOption::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    _takePictureScreen = ScreenManager::Instance()->GetScreen<ScreenTakePicture>(EScreen::Popup_TakePicture);
    // The controls show the camera's state before any listener is attached, so this triggers nothing.
    if (_takePictureScreen) {
        // OnToggle flips the popup's state and ignores the new value, so the toggle agrees with
        // the camera only if both start out equal here.
        if (m_ChromaToggle)
            m_ChromaToggle->SetIsOnWithoutNotify(_takePictureScreen->chromaEnabled());
        if (m_Slider)
            m_Slider->SetValueWithoutNotify(_takePictureScreen->chromaThreshold());
    }
}

void OverlayChromakeyOption::OnInit(const std::any& aParameter) {
    (void)aParameter;
    // Attached before the check for the popup, so the overlay can be closed even when there is no
    // camera screen to adjust.
    if (m_Close)
        m_Close->onClick.AddListener(this, &OverlayChromakeyOption::OnClose);
    if (!_takePictureScreen)
        return;
    _takePictureScreen->UpdateChroma();
    if (m_ChromaToggle)
        m_ChromaToggle->onUserValueChanged.AddListener(this, &OverlayChromakeyOption::OnToggle);
    if (m_Slider)
        m_Slider->onValueChanged.AddListener(this, &OverlayChromakeyOption::OnSlider);
    if (m_Background)
        m_Background->onClick.AddListener(this, &OverlayChromakeyOption::OnBackground);
}

void OverlayChromakeyOption::OnClose() {
    ScreenManager::Instance()->Hide(EScreen::Overlay_ChromaKey);
}

void OverlayChromakeyOption::OnToggle(bool aIsOn) {
    // Every change flips the keying, whatever the new value says.
    (void)aIsOn;
    if (_takePictureScreen)
        _takePictureScreen->ToggleChroma();
}

void OverlayChromakeyOption::OnSlider(float aValue) {
    if (_takePictureScreen)
        _takePictureScreen->AdjustChromaThreshold(aValue);
}

void OverlayChromakeyOption::OnBackground() {
    // The background choice takes this overlay's place: it is hidden first, then the other is
    // shown.
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(EScreen::Overlay_ChromaKey);
    screens->Show(EScreen::Overlay_BackgroundSelect, EScreenHistory::None);
}

void OverlayChromakeyOption::RemapReferences(engine::ReferenceMap& map) {
    map(m_Close);
    map(m_ChromaToggle);
    map(m_Background);
    map(m_Slider);
    map(_takePictureScreen);
    BaseScreen::RemapReferences(map);
}
