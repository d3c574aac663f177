#pragma once
// Prints a saved comic from the comic list: its parameter is the comic's id. While the booklet is made it says
// so; then it tells the child the comic is saved and where (the documents folder's "Quillmoor Comics"), and
// offers to open it with the desktop's viewer when the app runs on a desktop that has one. A comic that cannot be
// printed gets a friendly "it did not work" instead. OK closes it.
#include <any>
#include <filesystem>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class PopupPrintComic : public BaseScreen {
public:
    enum class EState { Printing, Saved, Failed };

    engine::Ref<ui::TextBase> m_Title;
    engine::Ref<ui::TextBase> m_Place;
    engine::Ref<ui::TextBase> m_Hint;
    engine::Ref<SmartButton> m_OpenButton;
    engine::Ref<SmartButton> m_OkButton;

    EState state() const { return mState; }
    // The saved booklet (empty until it is saved).
    const std::filesystem::path& savedFile() const { return mSaved; }

    void OnOpen();
    void OnOk();

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    engine::Task<> PrintComic(int aComicId);
    void SetState(EState aState);
    void Fail(const std::string& aWhy);

    EState mState = EState::Printing;
    std::filesystem::path mSaved;
};
