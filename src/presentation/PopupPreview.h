#pragma once
// The frame of the preview: it shows what the preview's playback camera films on the comic's colour, and stops the
// music when it goes.
#include <any>

#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "screens/BaseScreen.h"

class PopupPreview : public BaseScreen {
public:
    static constexpr int PICTURE_WIDTH = 700;
    static constexpr int PICTURE_HEIGHT = 1000;

    engine::Ref<graphics::Camera> sourceCamera;
    engine::Ref<ui::RawImage> m_Picture;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnHide() override;

private:
    engine::Ref<graphics::RenderTexture> mTarget;
};
