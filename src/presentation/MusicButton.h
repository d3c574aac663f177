#pragma once
// One entry of the music popup: the track it stands for (None for the no-music entry), its label, and the
// indicator shown while the track is being previewed.
#include "comic/EComicMusic.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"

class MusicButton : public engine::Component {
public:
    static constexpr const char* PREVIEW_PATH = "PNL_Scale/TOGGLE_Preview";

    EComicMusic musicEnum = EComicMusic::None;
    engine::Ref<ui::TextBase> m_Label;
    engine::Ref<animation::Animator> previewAnimator;  // optional; bool "Preview"
    engine::Ref<engine::GameObject> m_PreviewIndicator;

    void OnStartMusic() { SetPreview(true); }
    void OnStopMusic() { SetPreview(false); }
    bool previewing() const { return mPreviewing; }

    void RemapReferences(engine::ReferenceMap& map) override;

private:
    void SetPreview(bool value);

    bool mPreviewing = false;
};
