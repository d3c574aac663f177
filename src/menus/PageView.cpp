/*
 * Every change funnels into Refresh: enabling the object, opening another page and the language
 * event all end there. Refresh empties the scroll content, loads the page in the current language,
 * then builds one text per block and goes to the top. The listener handle and its flag live from
 * OnEnable to OnDisable, so a disabled view does not react to language changes.
 */
#include "menus/PageView.h"

#include "menus/MenuBuilder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/VerticalLayoutGroup.h"

void PageView::RemapReferences(engine::ReferenceMap& map) {
    map(m_ScrollRect);
    map(m_Title);
    engine::Behaviour::RemapReferences(map);
}

void PageView::OnEnable() {
    // The flag keeps a repeated enable from registering twice; mListener is kept because removal
    // needs that same handle.
    if (!mListening) {
        mListener = localization::LocalizationManager::OnLocalizeEvent().AddListener([this] { Refresh(); }, this);
        mListening = true;
    }
    Refresh();
}

void PageView::OnDisable() {
    if (mListening) {
        localization::LocalizationManager::OnLocalizeEvent().RemoveListener(mListener);
        mListening = false;
    }
}

void PageView::Open(const std::string& aPageName) {
    if (devices::WebView* view = webView())
        view->m_Url = std::string(devices::WebView::kLocalScheme) + aPageName;
    Refresh();
}

int PageView::blockCount() const {
    return m_ScrollRect && m_ScrollRect->content ? m_ScrollRect->content->childCount() : 0;
}

bool PageView::Refresh() {
    devices::WebView* view = webView();
    if (!view || !m_ScrollRect || !m_ScrollRect->content)
        return false;
    engine::Transform* content = m_ScrollRect->content.get();
    // Runs from the last child to the first, because each destroyed child leaves the list at once
    // and would shift the indices after it. This happens before loading, so a page that is not
    // found leaves the content empty.
    for (int i = content->childCount() - 1; i >= 0; --i)
        engine::Object::DestroyImmediate(content->GetChild(i)->gameObject());
    auto page = view->LoadPage(localization::LocalizationManager::CurrentLanguageCode());
    if (!page) {
        engine::Debug::LogWarning("The page '" + view->m_Url + "' is not part of the app's content.");
        return false;
    }
    if (m_Title)
        m_Title->SetText(page->title);
    // Texts take their height from their wrapped lines; the content grows with them.
    if (auto* group = content->gameObject()->GetComponent<ui::VerticalLayoutGroup>()) {
        group->m_ChildControlHeight = true;
        group->m_ChildControlWidth = true;
        group->m_ChildForceExpandWidth = true;
        group->m_ChildForceExpandHeight = false;
        group->m_ChildAlignment = ui::TextAnchor::UpperLeft;
    }
    int number = 0;
    for (const devices::LocalPage::Block& block : page->blocks) {
        // With the default body size of 40 a heading gets 52 and a starting box 78 high; other
        // blocks get 40 and 60.
        const bool heading = block.kind == devices::LocalPage::Kind::Heading;
        const float size = heading ? m_BodySize * 1.3f : m_BodySize;
        const engine::Color color = heading ? ui::Theme::kPrimary : ui::Theme::kInk;
        LocalizedText* text = MenuBuilder::Text("Block" + std::to_string(++number), content, "", {0, 0},
                                                {100, size * 1.5f}, size, color, {0, 1});
        text->SetBestFit(false, size, size);
        text->SetAlignment(ui::TextAnchor::UpperLeft);
        text->SetBold(heading);
        text->SetText(block.kind == devices::LocalPage::Kind::Bullet ? "\u2022 " + block.text : block.text);
    }
    // Leftover scrolling is stopped first so that it cannot carry the new page away from position
    // 1, the top.
    m_ScrollRect->StopMovement();
    m_ScrollRect->SetVerticalNormalizedPosition(1);
    return true;
}
