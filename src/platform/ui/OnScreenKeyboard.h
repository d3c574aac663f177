#pragma once
// The desktop stand-in for a device's system keyboard: a bar of big keys along the bottom of the screen, above
// everything, that types into the input field being edited. A field opens it when it starts editing while the host
// wants an on-screen keyboard (engine::Input::onScreenKeyboardWanted: a touch screen, no physical keyboard, or
// asked for), and closes it when editing ends. The keys are the current language's letters (shift for capitals or
// doubled consonants, a page of digits and signs), space, backspace and done, which ends the edit; Korean jamo join
// into syllables as they are typed. Pressing a key leaves the field selected.
//
// Objects: "PNL_OnScreenKeyboard" (a root canvas) / "PNL_Keys" / "BTN_Key_<key>" (named by the unshifted key),
// "BTN_Shift", "BTN_Symbols", "BTN_Space", "BTN_Backspace", "BTN_Done".
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace ui {

class InputFieldBase;
class KeyboardKey;
class RectTransform;
struct KeyboardLayout;

class OnScreenKeyboard : public engine::Behaviour, public ISelectionKeeper {
public:
    static constexpr const char* kObjectName = "PNL_OnScreenKeyboard";
    static constexpr int kSortingOrder = 32000;  // above every screen and popup on the top layer
    static constexpr float kKeyHeight = 124;
    static constexpr float kKeyGap = 14;
    static constexpr float kPadding = 20;
    static constexpr int kRows = 4;
    // Height of the bar in reference units of the 2048 x 1536 canvas.
    static constexpr float kHeight = kRows * kKeyHeight + (kRows - 1) * kKeyGap + 2 * kPadding;

    // Shows the keyboard for `field` (made on first use, in the active scene), in the current language.
    static void Open(InputFieldBase* field);
    // Hides the keyboard when it types into `field`.
    static void Close(InputFieldBase* field);
    // The keyboard while it is shown, else null.
    static OnScreenKeyboard* shown();
    // Played at every key press (the app sets its click sound).
    static void SetClickSound(std::function<void()> play);

    InputFieldBase* field() const;
    // The top edge of the keyboard on the screen, in pixels from the bottom: what lies below it is covered.
    float screenTop() const;
    bool shifted() const { return mShift; }
    bool showingSymbols() const { return mSymbols; }

    // What the keys do; tests and scripts may call them as a tap would.
    void PressCharacter(const std::string& key);
    void PressShift();
    void PressSymbols();
    void PressSpace();
    void PressBackspace();
    void PressDone();
    // Ends the edit and puts the keyboard away without a click (the device back key).
    void Dismiss();

    void Update() override;

private:
    void Build();
    void ShowPage();
    const KeyboardLayout& layout() const;
    KeyboardKey* MakeKey(const std::string& name, const std::string& label, const char* icon, float units);
    void PlaceKey(KeyboardKey* key, float x, float y, float width);
    void Type(const std::string& text);
    void Clicked();
    // Whether the field still holds what the last jamo key left there (so the next jamo may join it).
    bool StillComposing() const;
    void NoteComposing();

    engine::Ref<InputFieldBase> mField;
    engine::Ref<RectTransform> mKeys;
    std::vector<std::vector<engine::Ref<KeyboardKey>>> mSlots;  // the character keys of each of the three rows
    std::vector<std::vector<std::string>> mSlotKeys;            // what each shown slot types, unshifted
    engine::Ref<KeyboardKey> mShiftKey, mSymbolsKey, mCommaKey, mSpaceKey, mPeriodKey, mBangKey, mQuestionKey,
        mBackspaceKey, mDoneKey;
    std::string mLanguage;
    bool mShift = false;
    bool mSymbols = false;
    bool mComposing = false;
    std::string mComposedText;
    int mComposedCaret = -1;
};

}  // namespace ui
