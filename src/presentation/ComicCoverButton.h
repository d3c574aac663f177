#pragma once
// One entry of the comic list: the comic's cover thumbnail, the comic's id and its draft look (a comic that was
// never rendered to a video carries a "draft" badge).
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

class ComicCoverButton : public engine::Component {
public:
    static constexpr const char* THUMBNAIL_PATH = "PNL_Scale/IMG_MyComic";

    engine::Ref<ui::Image> image;                  // the cover picture under THUMBNAIL_PATH
    engine::Ref<animation::Animator> animator;     // optional; integer "State": 1 draft, 0 rendered
    engine::Ref<engine::GameObject> m_DraftBadge;  // shown for drafts
    int comicIndex = -1;                           // the comic's id

    void IsDraft() { SetState(1); }
    void IsNotDraft() { SetState(0); }
    int state() const { return mState; }

    void RemapReferences(engine::ReferenceMap& map) override;

private:
    void SetState(int value);

    int mState = 0;
};
