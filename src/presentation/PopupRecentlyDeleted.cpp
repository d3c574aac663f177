/*
 * Shows one card for each comic in the bin, cloned from a template that itself stays inactive, and
 * brings a comic back when its card's button is clicked. The id in the bin ties the steps
 * together: OnInit puts it into the card's name and the button's listener, and Restore finds the
 * card again by that name. Cards go through RemoveCard, after a restore as well as on destroy, so
 * that their cover is cleared before the object is destroyed.
 */
#include "presentation/PopupRecentlyDeleted.h"

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "presentation/ComicTitle.h"
#include "presentation/CoverSprites.h"
#include "presentation/ScreenMyComics.h"
#include "screens/ScreenManager.h"

void PopupRecentlyDeleted::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (m_CardTemplate)
        m_CardTemplate->SetActive(false);
}

void PopupRecentlyDeleted::OnInit(const std::any&) {
    if (m_CloseButton) {
        m_CloseButton->onClick.RemoveAllListeners();
        m_CloseButton->onClick.AddListener([this] { Close(); }, this);
    }
    if (!ComicManager::IsInstantiated() || !m_CardTemplate || !m_Container)
        return;
    ComicManager* comics = ComicManager::Instance();
    for (const ComicTrash::Entry& entry : comics->DeletedComics()) {
        engine::GameObject* card = engine::Object::Instantiate(m_CardTemplate.get(), m_Container.get());
        card->SetActive(true);
        card->name = "PNL_Deleted" + std::to_string(entry.id);
        if (engine::Transform* cover = card->transform()->Find("IMG_Cover"))
            CoverSprites::Show(cover->GetComponent<ui::Image>(), entry.cover->image, PIXELS_PER_UNIT);
        if (engine::Transform* title = card->transform()->Find("TXT_Title"))
            title->GetComponent<ui::TextBase>()->SetText(ComicTitle(*entry.cover, *comics->m_StoryMap));
        if (engine::Transform* restore = card->transform()->Find("BTN_Restore")) {
            // Only the number is captured, because `entry` refers into the list walked here and
            // the click comes much later.
            const int id = entry.id;
            restore->GetComponent<SmartButton>()->onClick.AddListener([this, id] { Restore(id); }, card);
        }
        mCards.emplace_back(card);
    }
}

void PopupRecentlyDeleted::Restore(int binId) {
    // A negative result means that nothing was restored: the card stays and the popup remains
    // open.
    if (!ComicManager::IsInstantiated() || ComicManager::Instance()->RestoreComic(binId) < 0)
        return;
    const std::string name = "PNL_Deleted" + std::to_string(binId);
    // References whose card no longer exists are dropped on the way, without RemoveCard. For id 7
    // the card named "PNL_Deleted7" is removed and every other living card is kept, so an empty
    // list afterwards means that no card is left to show.
    std::erase_if(mCards, [&](const engine::Ref<engine::GameObject>& card) {
        if (!card || card->name != name)
            return !card;
        RemoveCard(card.get());
        return true;
    });
    if (auto* list = ScreenManager::Instance()->GetScreen<ScreenMyComics>(EScreen::Screen_MyStories))
        list->ShowComics();
    if (mCards.empty())
        Close();
}

std::vector<engine::GameObject*> PopupRecentlyDeleted::cards() const {
    std::vector<engine::GameObject*> out;
    for (const auto& card : mCards) {
        if (card)
            out.push_back(card.get());
    }
    return out;
}

void PopupRecentlyDeleted::RemoveCard(engine::GameObject* card) {
    if (engine::Transform* cover = card->transform()->Find("IMG_Cover"))
        CoverSprites::Show(cover->GetComponent<ui::Image>(), std::nullopt, PIXELS_PER_UNIT);
    // Taken out of the row before Destroy, so the container stops holding the card right here,
    // whenever the object itself goes.
    card->transform()->SetParent(nullptr, false);
    engine::Object::Destroy(card);
}

void PopupRecentlyDeleted::Close() {
    ScreenManager::Instance()->Hide(EScreen::Popup_RecentlyDeleted);
}

bool PopupRecentlyDeleted::OnApplicationBack() {
    Close();
    return true;
}

void PopupRecentlyDeleted::OnDestroy() {
    for (const auto& card : mCards) {
        if (card)
            RemoveCard(card.get());
    }
    mCards.clear();
    BaseScreen::OnDestroy();
}

void PopupRecentlyDeleted::RemapReferences(engine::ReferenceMap& map) {
    map(m_Container);
    map(m_CardTemplate);
    map(m_CloseButton);
    for (auto& card : mCards)
        map(card);
    BaseScreen::RemapReferences(map);
}
