#pragma once
// Tells the child that the comic could not be saved and that it is still here, in the app's memory: try again,
// or go back to the comic. Its parameter is the retry, a std::function<bool()> that saves (and closes) the comic
// and says whether the comic's file holds it now.
#include <any>
#include <functional>

#include "platform/engine/Ref.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupSaveFailed : public BaseScreen {
public:
    engine::Ref<SmartButton> m_RetryBtn;
    engine::Ref<SmartButton> m_KeepEditingBtn;

    // Saves again; the popup goes once the comic is saved.
    void OnRetry();
    // Back to the editor with the comic, which is still open.
    void OnKeepEditing();

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    std::function<bool()> mRetry;
};
