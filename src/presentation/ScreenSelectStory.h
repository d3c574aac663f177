#pragma once
// The story choice: a button per story starter, built once when the screen is made. Open stories start a new
// comic from the story and go to the editor; locked ones come after them with a padlock and explain which toy
// opens them. The always-open first story carries a hint until it has been started once. Each story shows its
// cover as large as its button holds; an arrow tells that more stories wait below.
#include <any>
#include <memory>
#include <vector>

#include "comic/PremadeStoryMap.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/ComicButton.h"
#include "screens/BaseScreen.h"
#include "unlocks/UnlockMap.h"
#include "widgets/SmartButton.h"

struct Unlockable;

class ScreenSelectStory : public BaseScreen {
public:
    static constexpr const char* HAS_PREMADE_STORY = "HasPremadeStory";

    // Its own back button: it always leads to the main menu, whatever the history holds.
    engine::Ref<SmartButton> m_BackButton;
    engine::Ref<engine::Transform> m_Grid;
    engine::Ref<ComicButton> m_ComicButtonTemplate;
    engine::Ref<ui::ScrollRect> m_ScrollRect;
    // Shown while the grid goes on below the view (optional).
    engine::Ref<engine::GameObject> m_ScrollHint;
    std::shared_ptr<UnlockMap> unlockMap;
    std::shared_ptr<PremadeStoryMap> storyMap;

    void OnEditStory(Unlockable& story);
    void OnEditStoryLocked(Unlockable& story);
    void FixScroll();

    // The story buttons in creation order (the first story first, then by unit).
    std::vector<ComicButton*> buttons() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    bool OnApplicationBack() override;

private:
    ComicButton* AddButton(EUnlocks unlock);
    void Track(const Unlockable& story, bool locked) const;

    std::vector<engine::Ref<ComicButton>> comicUnlockList;
};
