#pragma once
// One stock background in the background list: shows the picture and, when tapped, makes it the green-screen
// background of the shown take-picture popup.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Image.h"
#include "widgets/SmartButton.h"

class ChromaKeyBackgroundButton : public engine::Behaviour {
public:
    engine::Ref<ui::Image> img;
    engine::Ref<SmartButton> m_Button;

    graphics::Texture2D* background() const { return mBackground.get(); }
    // Shows the picture on the button, as a sprite of the whole texture.
    void SetBackground(graphics::Texture2D* texture);
    void OnSetBackground();

    void RemapReferences(engine::ReferenceMap& map) override;

private:
    engine::Ref<graphics::Texture2D> mBackground;
};
