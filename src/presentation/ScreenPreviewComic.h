#pragma once
// The preview: the comic played once as an animation with its music, over the backdrop screen, in the preview
// popup's frame. Leaving before the end stops the music; back returns to the editor.
#include <any>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "presentation/CameraTravelling.h"
#include "screens/BaseScreen.h"

class ScreenPreviewComic : public BaseScreen {
public:
    engine::Ref<CameraTravelling> m_TravelingCamera;

    void AnimationComplete();
    bool completed() const { return mCompleted; }

    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    // Hiding the preview hides the backdrop and the frame with it (with or without a transition).
    void OnBeforeHide() override { OnHide(); }
    void OnHide() override;
    bool OnApplicationBack() override;

private:
    engine::Ref<engine::GameObject> mPlayback;  // the playback this screen made for itself
    bool mCompleted = false;
};
