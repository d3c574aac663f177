#pragma once
// Offers back, at start-up, the comic a crash, a kill or a power cut took from the child while it was being
// edited: its cover and title, "We kept your comic! Open it?", and two answers. Yes opens it in the editor with its
// changes (its save still to be asked for); no lets it go and removes the recovery file. The popup waits for an
// answer: the back key does not pass it by.
#include <any>

#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupRecoverComic : public BaseScreen {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    engine::Ref<ui::Image> m_Cover;
    engine::Ref<ui::TextBase> m_ComicTitle;
    engine::Ref<SmartButton> m_YesButton;
    engine::Ref<SmartButton> m_NoButton;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override { return true; }

private:
    void OnYes();
    void OnNo();
};
