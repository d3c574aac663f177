/*
 * The close button and the back key only ask the web view to close; the view then asks the
 * function installed at initialisation, and that is where the screen is taken down.
 */
#include "menus/WebViewScreen.h"

#include "menus/PageView.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void WebViewScreen::Awake() {
    BaseScreen::Awake();
    if (m_CloseButton)
        m_CloseButton->onClick.AddListener(this, &WebViewScreen::OnClose);
}

void WebViewScreen::RemapReferences(engine::ReferenceMap& map) {
    map(m_WebView);
    map(m_CloseButton);
    BaseScreen::RemapReferences(map);
}

void WebViewScreen::OnInit(const std::any& aParameter) {
    if (!m_WebView)
        return;
    // A page name given with the show replaces the configured page.
    if (const auto* page = std::any_cast<std::string>(&aParameter)) {
        if (auto* view = m_WebView->GetComponent<PageView>())
            view->Open(*page);
    }
    // The callback tests its own reference to the screen, so once that no longer resolves the
    // answer is no.
    engine::Ref<WebViewScreen> self = this;
    m_WebView->SetShouldClose([self] { return self && self->ShouldClose(); });
}

void WebViewScreen::OnClose() {
    if (m_WebView)
        m_WebView->RequestClose();
}

bool WebViewScreen::OnApplicationBack() {
    OnClose();
    return true;
}

bool WebViewScreen::ShouldClose() {
    // A repeated question gets yes without a second step back, which would also leave the screen
    // beneath.
    if (mClosing)
        return true;
    mClosing = true;
    ScreenManager* screens = ScreenManager::Instance();
    const bool recorded = History() == EScreenHistory::Register || History() == EScreenHistory::ClearAndRegister;
    if (recorded) {
        screens->Back();
    } else {
        screens->Hide(ScreenId());
    }
    return true;
}
