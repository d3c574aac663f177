#pragma once
// One story of the story choice: the story's first page as a small, inert preview, its title, a padlock while the
// story is locked and a pointing hint for first-time use.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "unlocks/EUnlocks.h"
#include "widgets/SmartButton.h"

class ComicButton : public engine::Component {
public:
    engine::Ref<ui::Image> comicCover;     // the preview is placed under it
    engine::Ref<engine::GameObject> FTUE;  // hidden by default
    engine::Ref<engine::GameObject> m_Lock;
    engine::Ref<ui::TextBase> m_Title;
    EUnlocks unlock = EUnlocks::UnlockNameTest;

    SmartButton* smartButton() const { return GetComponent<SmartButton>(); }
    // 1 for the locked look (padlock shown), else 0.
    void SetState(int value);
    int state() const { return mState; }

    void RemapReferences(engine::ReferenceMap& map) override;

private:
    int mState = 0;
};
