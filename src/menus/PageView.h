#pragma once
// Lays the page of a web view on the same object out as scrolling text in the current language: the page title
// in a title text, headings, paragraphs and bullets in the scroll view's content. It lays the page out again
// whenever the language changes, and scrolls to the top.
#include <string>

#include "menus/LocalizedText.h"
#include "platform/devices/WebView.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"
#include "platform/ui/ScrollRect.h"

class PageView : public engine::Behaviour {
public:
    PageView() = default;
    PageView(const PageView& other) = default;

    engine::Ref<ui::ScrollRect> m_ScrollRect;
    engine::Ref<LocalizedText> m_Title;  // optional
    float m_BodySize = 40;

    devices::WebView* webView() const { return GetComponent<devices::WebView>(); }
    // Shows another local page ("local:" + name) at once.
    void Open(const std::string& aPageName);
    // Lays the page out again; false when it cannot be found.
    bool Refresh();
    // How many blocks the page has on display.
    int blockCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    engine::Delegate<> mListener;
    bool mListening = false;
};
