#pragma once
// A text entry box over a text component: while focused it takes the frame's typed text and editing keys,
// raises `onValueChanged` for every change and `onEndEdit` when editing ends (Return on a single line,
// deselection, or DeactivateInputField). The two input fields differ only in the text component they write.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextBase.h"

namespace ui {

class InputFieldBase : public Selectable,
                       public IUpdateSelectedHandler,
                       public IPointerClickHandler,
                       public ISubmitHandler {
public:
    enum class LineType { SingleLine, MultiLineNewline };

    InputFieldBase() = default;
    InputFieldBase(const InputFieldBase& other) : Selectable(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<InputFieldBase, Selectable>(
            &InputFieldBase::onValueChanged, &InputFieldBase::onEndEdit, &InputFieldBase::placeholder,
            &InputFieldBase::lineType, &InputFieldBase::characterLimit, &InputFieldBase::m_TextComponent,
            &InputFieldBase::mText, &InputFieldBase::mCaret);
    }

    engine::Event<std::string> onValueChanged;
    engine::Event<std::string> onEndEdit;
    engine::Ref<Graphic> placeholder;  // shown while the text is empty
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;  // in characters; 0: no limit

    const std::string& text() const { return mText; }
    // Sets the text (cut to the limit), raising onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    TextBase* textComponent() const { return m_TextComponent.get(); }
    void SetTextComponent(TextBase* component);

    bool isFocused() const { return mFocused; }
    // Starts editing: the field takes keys and shows its caret; the on-screen keyboard opens when the host wants
    // one (a touch screen, no physical keyboard, or asked for).
    void ActivateInputField();
    // Ends editing (raising onEndEdit) and closes the on-screen keyboard.
    void DeactivateInputField();
    // What a keyboard does at the caret while editing: types text (control characters dropped, a new line only
    // on a multi-line field, cut to the character limit), and removes the character before the caret.
    void InsertText(const std::string& typed);
    void DeleteBackward();
    // Replaces the `characters` characters before the caret with `text` in one change (an input method
    // composing a syllable); false, and nothing changes, when the result would pass the character limit.
    bool ReplaceBeforeCaret(int characters, const std::string& text);
    // Byte index of the caret in the text, always at a character boundary.
    int caretPosition() const { return mCaret; }
    void SetCaretPosition(int position);
    void MoveTextEnd(bool shift = false);
    void MoveTextStart(bool shift = false);

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool notify);
    void UpdateLabel();

    engine::Ref<TextBase> m_TextComponent;
    std::string mText;
    int mCaret = 0;
    bool mFocused = false;
};

}  // namespace ui
