/*
 * Each initialization activates the first text, deactivates the second and scrolls the first to
 * its top. The scroll view is looked up anew under the active text, and the back key returns
 * through the screen history.
 */
#include "menus/ScreenEULA.h"

#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

void ScreenEULA::RemapReferences(engine::ReferenceMap& map) {
    map(m_AndroidEULA);
    map(m_IOSEULA);
    map(mScroll);
    BaseScreen::RemapReferences(map);
}

void ScreenEULA::OnInit(const std::any&) {
    if (m_AndroidEULA)
        m_AndroidEULA->SetActive(true);
    if (m_IOSEULA)
        m_IOSEULA->SetActive(false);
    if (m_AndroidEULA)
        mScroll = m_AndroidEULA->GetComponentInChildren<ui::ScrollRect>(true);
    if (mScroll)
        mScroll->SetVerticalNormalizedPosition(1);
}

bool ScreenEULA::OnApplicationBack() {
    ScreenManager::Instance()->Back();
    return true;
}
