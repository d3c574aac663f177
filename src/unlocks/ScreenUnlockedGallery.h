#pragma once
// The unlocked gallery: a grid of every released toy that has a gallery picture, built once per showing. A
// toy's button shows one of three states (0 locked and dimmed, 1 unlocked by a scan in this run, 2 unlocked
// before) and opens the reward popup for it.
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "screens/BaseScreen.h"
#include "unlocks/UnlockMap.h"
#include "widgets/SmartButton.h"

class ScreenUnlockedGallery : public BaseScreen {
public:
    static constexpr const char* ICON_PATH = "PNL_Scale/IMG_ICO";

    ScreenUnlockedGallery() = default;
    ScreenUnlockedGallery(const ScreenUnlockedGallery& other) = default;

    engine::Ref<SmartButton> m_ButtonTemplate;  // a smart button with an animator and the icon image
    std::shared_ptr<UnlockMap> unlockMap;       // the shared registry (the unlock manager's when not set)
    engine::Ref<ui::RectTransform> m_layoutGroup;

    // The "State" a unit's button shows.
    static int StateOf(const Unlockable& aUnit);

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    void BuildGrid();
};
