#pragma once
// "Recently deleted": the comics waiting in the restore bin, latest deleted first, each as its cover, its title
// and a button that brings it back into My Comics. Opened from the tile at the end of My Comics; closes by itself
// once the bin is empty.
#include <any>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupRecentlyDeleted : public BaseScreen {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    engine::Ref<engine::Transform> m_Container;      // the row of cards
    engine::Ref<engine::GameObject> m_CardTemplate;  // "PNL_Deleted": IMG_Cover, TXT_Title, BTN_Restore
    engine::Ref<SmartButton> m_CloseButton;

    // Brings the comic with this id in the bin back; its card goes.
    void Restore(int binId);
    // The cards shown, latest deleted first (named "PNL_Deleted<id>").
    std::vector<engine::GameObject*> cards() const;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    void Close();
    void RemoveCard(engine::GameObject* card);

    std::vector<engine::Ref<engine::GameObject>> mCards;
};
