/*
 * Maps a "local:" address to a shipped page and asks the subscriber, if there is one, whether the
 * view may close.
 */
#include "platform/devices/WebView.h"

namespace devices {

std::string WebView::PageName() const {
    if (m_Url.rfind(kLocalScheme, 0) != 0)
        return {};
    return m_Url.substr(kLocalScheme.size());
}

std::optional<LocalPage> WebView::LoadPage(std::string_view languageCode) const {
    const std::string name = PageName();
    if (name.empty())
        return std::nullopt;
    return LocalPage::Load(name, languageCode);
}

bool WebView::RequestClose() {
    return !mShouldClose || mShouldClose();
}

}  // namespace devices
