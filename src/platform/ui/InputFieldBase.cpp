/*
 * Keeps an edited UTF-8 string with a byte-index caret and mirrors both into a text component and
 * a placeholder. Typing, deletion and outside assignments all end in one setter, which applies the
 * limit and line rules, repairs the caret, refreshes the label and only then notifies. Selection,
 * click and submit start editing; deselection, Return on a single line or disabling stop it. Edits
 * place the caret before they hand over the new string, because the setter draws the label with
 * it. Listeners run in the middle of these calls, so the per-frame handler checks that the field
 * still exists after each one.
 */
#include "platform/ui/InputFieldBase.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/OnScreenKeyboard.h"

namespace ui {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9), A9 & C0 gives
// 80, so it continues; C3 & C0 gives C0, so it starts a character.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

int CountChars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The longest prefix of `s` with at most `limit` characters.
std::string CutToChars(const std::string& s, int limit) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Tested only at the start of a character, so the cut never splits one: "éab" with
            // limit 2 stops at byte 3 and gives "éa".
            if (n == limit)
                return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

// Steps back at least one byte, then on to a lead byte: in "aé", 3 goes to 2, a continuation, and
// ends at 1. At 0 it stays at 0.
int PrevBoundary(const std::string& s, int i) {
    if (i <= 0)
        return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

int NextBoundary(const std::string& s, int i) {
    int n = static_cast<int>(s.size());
    if (i >= n)
        return n;
    ++i;
    while (i < n && IsContinuation(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

}  // namespace

void InputFieldBase::SetText(const std::string& value) {
    Set(value, true);
}
void InputFieldBase::SetTextWithoutNotify(const std::string& value) {
    Set(value, false);
}

void InputFieldBase::Set(std::string value, bool notify) {
    if (characterLimit > 0)
        value = CutToChars(value, characterLimit);
    if (lineType == LineType::SingleLine)
        value.erase(std::remove(value.begin(), value.end(), '\n'), value.end());
    // Compared after the cut and the newline removal, so a value that those reduce to the current
    // text raises no event.
    if (value == mText)
        return;
    mText = std::move(value);
    mCaret = std::min(mCaret, static_cast<int>(mText.size()));
    // The old caret may fall inside a character of the new text: caret 1 from "ab" lands on the
    // second byte of "é" and moves back to 0.
    while (mCaret > 0 && mCaret < static_cast<int>(mText.size()) &&
           IsContinuation(static_cast<unsigned char>(mText[mCaret])))
        --mCaret;
    UpdateLabel();
    if (notify)
        onValueChanged.Invoke(mText);
}

void InputFieldBase::SetTextComponent(TextBase* component) {
    m_TextComponent = component;
    UpdateLabel();
}

void InputFieldBase::UpdateLabel() {
    if (TextBase* t = m_TextComponent.get()) {
        t->SetText(mText);
        int caret = -1;
        // The caret indexes the full text, so when the component shows something else it goes to
        // the end of what is shown. Without focus, -1 is passed.
        if (mFocused)
            caret = t->visibleText() == mText ? mCaret : static_cast<int>(t->visibleText().size());
        t->SetCaret(caret);
    }
    if (Graphic* p = placeholder.get())
        p->SetEnabled(mText.empty());
}

void InputFieldBase::ActivateInputField() {
    if (!IsActive() || !IsInteractable())
        return;
    // Only a fresh start moves the caret to the end; activating a field already being edited
    // leaves it in place.
    if (!mFocused) {
        mFocused = true;
        mCaret = static_cast<int>(mText.size());
    }
    // Focus is set before this, so an OnSelect arriving from the selection change re-enters
    // without resetting the caret. While a selection is already in progress, no second one is
    // started.
    if (auto* es = EventSystem::current();
        es && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting()) {
        es->SetSelectedGameObject(gameObject());
    }
    UpdateLabel();
    // Checked again because selection callbacks can end the editing just begun.
    if (mFocused)
        engine::Input::SetTextInputRect(FocusManager::ScreenRect(this));
    if (mFocused && engine::Input::onScreenKeyboardWanted())
        OnScreenKeyboard::Open(this);
}

void InputFieldBase::DeactivateInputField() {
    if (!mFocused)
        return;
    // Cleared before the event, so a listener that deactivates the field again returns at once and
    // onEndEdit is raised once per edit.
    mFocused = false;
    engine::Input::SetTextInputRect(std::nullopt);
    OnScreenKeyboard::Close(this);
    UpdateLabel();
    onEndEdit.Invoke(mText);
}

void InputFieldBase::SetCaretPosition(int position) {
    position = std::clamp(position, 0, static_cast<int>(mText.size()));
    while (position > 0 && position < static_cast<int>(mText.size()) &&
           IsContinuation(static_cast<unsigned char>(mText[position]))) {
        --position;
    }
    mCaret = position;
    UpdateLabel();
}

void InputFieldBase::MoveTextEnd(bool) {
    SetCaretPosition(static_cast<int>(mText.size()));
}
void InputFieldBase::MoveTextStart(bool) {
    SetCaretPosition(0);
}

void InputFieldBase::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputFieldBase::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputFieldBase::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    ActivateInputField();
}

void InputFieldBase::InsertText(const std::string& typed) {
    std::string add;
    for (char c : typed) {
        if (c == '\r')
            c = '\n';
        if (c == '\n' && lineType == LineType::SingleLine)
            continue;
        // The cast matters where char is signed: the bytes of "é" would be negative there and be
        // dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            continue;
        add += c;
    }
    if (add.empty())
        return;
    // The addition is cut here because the setter would trim the end of the whole text instead.
    // With limit 5, "abcd" and the caret at 0, typing "xy" gives "xabcd", not "xyabc".
    if (characterLimit > 0) {
        int room = characterLimit - CountChars(mText);
        if (room <= 0)
            return;
        add = CutToChars(add, room);
    }
    std::string next = mText.substr(0, mCaret) + add + mText.substr(mCaret);
    mCaret += static_cast<int>(add.size());
    Set(next, true);
    UpdateLabel();
}

void InputFieldBase::DeleteBackward() {
    if (mCaret <= 0)
        return;
    int from = PrevBoundary(mText, mCaret);
    std::string next = mText.substr(0, from) + mText.substr(mCaret);
    // Moved first, since the setter only clamps: deleting "b" from "abc" at caret 2 would
    // otherwise leave the caret after "c".
    mCaret = from;
    Set(next, true);
}

// Composing "ㄱ" into "가" replaces one character: the start goes from byte 3 to 0 and the caret
// ends at 3. Asking for more characters than precede the caret replaces from the start of the
// text.
bool InputFieldBase::ReplaceBeforeCaret(int characters, const std::string& text) {
    int from = mCaret;
    for (int i = 0; i < characters && from > 0; ++i)
        from = PrevBoundary(mText, from);
    std::string next = mText.substr(0, from) + text + mText.substr(mCaret);
    if (characterLimit > 0 && CountChars(next) > characterLimit)
        return false;
    mCaret = from + static_cast<int>(text.size());
    Set(next, true);
    UpdateLabel();
    return true;
}

void InputFieldBase::OnUpdateSelected(BaseEventData& eventData) {
    if (!mFocused)
        return;
    using engine::Input;
    using engine::KeyCode;
    engine::Ref<InputFieldBase> self(this);
    // While the keyboard focus is on an on-screen keyboard's keys, the arrows, Enter and Space work those keys; the
    // field takes only what is typed.
    const bool keysToFocus = FocusManager::FocusOnSelectionKeeper();
    if (!keysToFocus && Input::GetKeyDown(KeyCode::Backspace) && mCaret > 0) {
        DeleteBackward();
        if (!self)
            return;
    }
    if (!keysToFocus && Input::GetKeyDown(KeyCode::Delete) && mCaret < static_cast<int>(mText.size())) {
        int to = NextBoundary(mText, mCaret);
        // The text before the caret is untouched, so its byte index stays valid without
        // adjustment.
        Set(mText.substr(0, mCaret) + mText.substr(to), true);
        if (!self)
            return;
    }
    if (!keysToFocus) {
        if (Input::GetKeyDown(KeyCode::Left))
            SetCaretPosition(PrevBoundary(mText, mCaret));
        if (Input::GetKeyDown(KeyCode::Right))
            SetCaretPosition(NextBoundary(mText, mCaret));
        if (Input::GetKeyDown(KeyCode::Home))
            MoveTextStart();
        if (Input::GetKeyDown(KeyCode::End))
            MoveTextEnd();
    }
    std::string typed = Input::inputString();
    if (keysToFocus && Input::GetKeyDown(KeyCode::Space)) {
        // Only one space is taken out, so other characters typed in the same frame still reach the
        // field.
        if (size_t space = typed.find(' '); space != std::string::npos)
            typed.erase(space, 1);  // the Space key pressed the focused key
    }
    if (!typed.empty()) {
        InsertText(typed);
        if (!self)
            return;
    }
    if (!keysToFocus && Input::GetKeyDown(KeyCode::Return)) {
        if (lineType == LineType::MultiLineNewline) {
            InsertText("\n");
        } else {
            DeactivateInputField();
            if (!self)
                return;
        }
    }
    // Refreshed each frame while editing, so the text input area follows a field that moves;
    // skipped when Return or a listener has just ended editing.
    if (mFocused)
        Input::SetTextInputRect(FocusManager::ScreenRect(this));
    eventData.Use();
}

// Ending an edit does not itself clear the selection, so a submit on the still selected field
// resumes editing.
void InputFieldBase::OnSubmit(BaseEventData&) {
    ActivateInputField();
}

void InputFieldBase::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

// Drops focus directly instead of deactivating, so disabling a field in mid-edit raises no
// onEndEdit, and a later deselection finds nothing to end.
void InputFieldBase::OnDisable() {
    if (mFocused)
        engine::Input::SetTextInputRect(std::nullopt);
    mFocused = false;
    OnScreenKeyboard::Close(this);
    UpdateLabel();
    Selectable::OnDisable();
}

}  // namespace ui
