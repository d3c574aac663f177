#include "presentation/ComicPage.h"

#include <string>

#include "comic/ComicManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "presentation/ComicPanel.h"

void ComicPage::Init() {
    panelList.clear();
    for (ComicPanel* panel : GetComponentsInChildren<ComicPanel>(true)) {
        panelList.emplace_back(panel);
        panel->m_ComicPage = this;
        panel->UpdateForFilter();
    }
}

void ComicPage::LoadPanel(int index, std::shared_ptr<ComicPanelData> data) {
    if (index >= 0 && static_cast<size_t>(index) < panelList.size() && panelList[static_cast<size_t>(index)]) {
        panelList[static_cast<size_t>(index)]->SetData(std::move(data));
        return;
    }
    engine::Debug::LogWarning("Error loading panel index " + std::to_string(index));
}

void ComicPage::Reset() {
    playing = false;
    if (comicPageRoot) {
        comicPageRoot->SetLocalPosition(mDefaultPosition);
        comicPageRoot->SetLocalScale(mDefaultScale);
    }
}

void ComicPage::playSFX() {
    if (mPanelIndex < static_cast<int>(panelList.size()))
        ++mPanelIndex;
}

void ComicPage::ResumePlayback() {
    if (mAnimator)
        mAnimator->SetEnabled(true);
}

bool ComicPage::OnAnimationEvent(const animation::AnimationEvent& event) {
    if (event.functionName != EVENT_PANEL)
        return false;
    playSFX();
    return true;
}

void ComicPage::Awake() {
    if (!mAnimator)
        mAnimator = GetComponent<animation::Animator>();
}

void ComicPage::Start() {
    if (ComicManager::IsInstantiated()) {
        if (engine::GameObject* view = ComicManager::Instance()->comicObject.get()) {
            if (auto* root = dynamic_cast<ui::RectTransform*>(view->transform())) {
                comicPageRoot = root;
                root->SetLocalScale({1, 1, 1});
                mDefaultScale = {1, 1, 1};
                mDefaultPosition = root->localPosition();
            }
        }
    }
    Init();
}

void ComicPage::OnDestroy() {
    panelList.clear();
    al = nullptr;
}

void ComicPage::RemapReferences(engine::ReferenceMap& map) {
    map(comicPageRoot);
    map(panelList);
    map(al);
    map(mAnimator);
    engine::Behaviour::RemapReferences(map);
}
