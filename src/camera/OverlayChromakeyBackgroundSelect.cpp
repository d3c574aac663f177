/*
 * Fills a list with one button for each stock background and lets the user leave it, either
 * closing the overlay or going back to the chroma-key options. Awake builds the buttons from a
 * template, and OnInit connects the two ways out. Choosing a background is left to each button's
 * own handler, so the overlay stays open after a tap.
 */
#include "camera/OverlayChromakeyBackgroundSelect.h"

#include "platform/engine/Enum.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "screens/ScreenManager.h"

void OverlayChromakeyBackgroundSelect::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    // Without the map, the template or the container the list stays empty, while the leave buttons
    // still work.
    if (!_backgroundMap || !m_ButtonTemplate || !m_ButtonListContainer)
        return;
    for (EChromaBackgrounds id : engine::Enum<EChromaBackgrounds>::Values()) {
        // The catalogue names each picture's file; it stands for the resource under "Backgrounds/".
        auto* texture = engine::Resources::Load<graphics::Texture2D>((*_backgroundMap)[id].ImageResource());
        auto* button = engine::Object::Instantiate(m_ButtonTemplate.get(), m_ButtonListContainer.get());
        button->gameObject()->name = "BTN_" + engine::Enum<EChromaBackgrounds>::Name(id);
        // A copy may start out inactive like its template, so it is switched on explicitly.
        button->gameObject()->SetActive(true);
        button->SetBackground(texture);
        if (button->m_Button)
            button->m_Button->onClick.AddListener(button, &ChromaKeyBackgroundButton::OnSetBackground);
        _buttonList.push_back(button);
    }
}

void OverlayChromakeyBackgroundSelect::OnInit(const std::any& aParameter) {
    (void)aParameter;
    if (m_BackToOptions)
        m_BackToOptions->onClick.AddListener(this, &OverlayChromakeyBackgroundSelect::OnBackToOptions);
    if (m_Done)
        m_Done->onClick.AddListener(this, &OverlayChromakeyBackgroundSelect::OnDone);
}

void OverlayChromakeyBackgroundSelect::OnDone() {
    ScreenManager::Instance()->Hide(EScreen::Overlay_BackgroundSelect);
}

void OverlayChromakeyBackgroundSelect::OnBackToOptions() {
    ScreenManager* screens = ScreenManager::Instance();
    // This overlay is hidden first, so the two are not shown together.
    screens->Hide(EScreen::Overlay_BackgroundSelect);
    screens->Show(EScreen::Overlay_ChromaKey, EScreenHistory::None);
}

void OverlayChromakeyBackgroundSelect::RemapReferences(engine::ReferenceMap& map) {
    map(m_Done);
    map(m_BackToOptions);
    map(m_ButtonTemplate);
    map(m_ButtonListContainer);
    map(_buttonList);
    BaseScreen::RemapReferences(map);
}
