#pragma once
// Explains that making comics and scanning need the camera. "Okay" opens the app's page in the system settings
// (on the desktop: the app's own page on connecting and allowing a camera), asks the main menu to check the
// permission again and closes; "close" only closes. It is a popup: it never becomes the screen the user came from.
#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupCameraRequired : public BaseScreen {
public:
    PopupCameraRequired() = default;
    PopupCameraRequired(const PopupCameraRequired& other) = default;

    engine::Ref<SmartButton> m_Okay;
    engine::Ref<SmartButton> m_Close;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    bool OnApplicationBack() override;

private:
    void OnOkay();
    void OnClose();
};
