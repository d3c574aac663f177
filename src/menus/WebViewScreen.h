#pragma once
// A screen around one in-app web view: on initialisation it answers the view's should-close question, which its
// close button (and the back key) asks, by one step back through the history (or, when it was not recorded
// there, by hiding itself) and "yes".
#include "platform/devices/WebView.h"
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class WebViewScreen : public BaseScreen {
public:
    WebViewScreen() = default;
    WebViewScreen(const WebViewScreen& other) = default;

    engine::Ref<devices::WebView> m_WebView;
    engine::Ref<SmartButton> m_CloseButton;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    void OnClose();
    bool ShouldClose();
    bool mClosing = false;
};
