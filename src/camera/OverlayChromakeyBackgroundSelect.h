/*
 * Declares the popup that offers the background pictures. The template, container and catalogue
 * have to be set before Awake, which builds the buttons from them, and OnInit then connects the
 * two navigation buttons.
 */
#pragma once
// The stock backgrounds for the green screen, one button each, in catalogue order.
#include <memory>
#include <vector>

#include "camera/ChromaKeyBackgroundButton.h"
#include "comic/ChromaBackgroundMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class OverlayChromakeyBackgroundSelect : public BaseScreen {
public:
    OverlayChromakeyBackgroundSelect() = default;
    OverlayChromakeyBackgroundSelect(const OverlayChromakeyBackgroundSelect& other) = default;

    engine::Ref<SmartButton> m_Done;
    engine::Ref<SmartButton> m_BackToOptions;
    engine::Ref<ChromaKeyBackgroundButton> m_ButtonTemplate;
    engine::Ref<engine::Transform> m_ButtonListContainer;
    std::shared_ptr<const ChromaBackgroundMap> _backgroundMap;

    // Filled by Awake; the list stays empty when the catalogue, the template or the container is
    // missing.
    const std::vector<engine::Ref<ChromaKeyBackgroundButton>>& buttons() const { return _buttonList; }

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;

private:
    void OnDone();
    void OnBackToOptions();

    // Holds the copies made by Awake, in the order of the enum's values, and never the template
    // itself.
    std::vector<engine::Ref<ChromaKeyBackgroundButton>> _buttonList;
};
