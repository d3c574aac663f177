#pragma once
// Shown by the rendering screen between rewards: how many more renderings earn the next toy.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupGrindUnlock : public BaseScreen {
public:
    static constexpr int RENDERINGS_PER_REWARD = 10;

    PopupGrindUnlock() = default;
    PopupGrindUnlock(const PopupGrindUnlock& other) = default;

    engine::Ref<ui::TextBase> desc;  // its text holds "%n", "%N" or "{0}" for the number
    engine::Ref<SmartButton> okay;

    // Renderings still needed for the next reward, from the number counted so far.
    static int Remaining(int aRenderCount);
    // `aText` with every "%n", then "%N", then "{0}" replaced by `aNumber`.
    static std::string FillIn(std::string aText, int aNumber);

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
};
