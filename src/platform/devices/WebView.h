#pragma once
// The in-app web view in its desktop form: it shows pages shipped with the app, never the network. Its address
// is "local:<page name>"; the screen that holds it lays the page out and asks the view's should-close question
// when the user taps the view's own close button.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices/LocalPage.h"
#include "platform/engine/Behaviour.h"

namespace devices {

class WebView : public engine::Behaviour {
public:
    static constexpr std::string_view kLocalScheme = "local:";

    WebView() = default;
    WebView(const WebView& other) : engine::Behaviour(other), m_Url(other.m_Url) {}

    std::string m_Url;  // "local:privacy"

    // The page's name when the address is a local page, else empty (other addresses are not shown).
    std::string PageName() const;
    // The page in the language (a code), else in English; none for an address that is not a local page.
    std::optional<LocalPage> LoadPage(std::string_view languageCode) const;

    // The one subscriber to the should-close question (runtime only; a copy has none).
    void SetShouldClose(std::function<bool()> question) { mShouldClose = std::move(question); }
    // Asks the question; with nobody to answer, the view may close.
    bool RequestClose();

private:
    std::function<bool()> mShouldClose;
};

}  // namespace devices
