/*
 * Drives input fields with made-up keyboard frames and taps, and checks the text, the caret, the
 * notifications and the area reported for text input. Each test builds a field over a label,
 * activates it, and then feeds it one frame at a time. Listeners on the field append to two lists
 * in the fixture, so a test can check how often and in what order the field reported, not just its
 * final text.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichInputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

using engine::KeyCode;

class InputFieldTest : public UiTest {
protected:
    // Builds a field on an image, which makes it a target for taps, with its label on a child
    // object. The two template arguments have to match, as the label is handed to the field:
    // RichInputField goes with RichText, InputField with Text.
    template <class Field, class Label>
    Field* MakeField() {
        ui::Image* box = MakeImage("PNL_Input", canvasObject->transform(), {0, 0}, {600, 120});
        auto* label = MakeRect("TXT_Text", box->transform(), {0, 0}, {580, 100})->gameObject()->AddComponent<Label>();
        auto* field = box->gameObject()->AddComponent<Field>();
        field->SetTextComponent(label);
        // Records each value as it is reported, so intermediate states stay visible to the tests.
        field->onValueChanged.AddListenerUntargeted([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListenerUntargeted([this](std::string v) { ends.push_back(v); });
        return field;
    }
    // Runs one frame holding both the text and the pressed keys, which lets a test check the order
    // in which the field applies them.
    void Type(const std::string& text, std::vector<KeyCode> keys = {}) {
        engine::Input::Frame f;
        f.text = text;
        f.keysDown = std::move(keys);
        engine::Input::SetFrame(f);
        Frame();
    }
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsTheTextAndReturnEndsTheEdit) {
    auto* field = MakeField<ui::RichInputField, ui::RichText>();
    field->SetTextWithoutNotify("Hi");
    Type("ignored while not focused");
    EXPECT_TRUE(changes.empty());

    field->ActivateInputField();
    EXPECT_TRUE(field->isFocused());
    // Caret positions count bytes; "Hi" has one byte per letter, so the end is 2.
    EXPECT_EQ(field->caretPosition(), 2) << "the caret starts at the end";
    Type(" Bö");
    Type("b", {KeyCode::Backspace});  // backspace first removes the two-byte ö, then b is typed
    EXPECT_EQ(field->text(), "Hi Bb");
    EXPECT_EQ(field->textComponent()->text(), "Hi Bb");
    // The text of the first frame makes one change although it holds several characters; the
    // second frame makes two, one for the backspace and one for the b.
    EXPECT_EQ(changes, (std::vector<std::string>{"Hi Bö", "Hi B", "Hi Bb"}));
    Type("", {KeyCode::Return});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Hi Bb"});
    // A caret of -1 on the label means that none is shown once the edit is over.
    EXPECT_EQ(field->textComponent()->caret(), -1);
}

TEST_F(InputFieldTest, LimitsCaretMovesAndDeselection) {
    auto* field = MakeField<ui::InputField, ui::Text>();
    field->characterLimit = 5;
    field->ActivateInputField();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), field->gameObject());
    Type("안녕하세요 friends");
    // Five syllables of three bytes each make 15 bytes and still fit a limit of 5; the space and
    // the word after them are dropped.
    EXPECT_EQ(field->text(), "안녕하세요") << "the limit counts characters, not bytes";
    Type("", {KeyCode::Home});
    Type("", {KeyCode::Delete});
    EXPECT_EQ(field->text(), "녕하세요");
    field->MoveTextEnd();
    // The caret is a byte offset, so after four syllables it stands at 12, not 4.
    EXPECT_EQ(field->caretPosition(), static_cast<int>(field->text().size()));
    // A tap elsewhere deselects the field and ends the edit.
    Tap(Screen({900, 600}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 1u);
    // A tap on it activates it again.
    Tap(Screen({0, 0}));
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, TheFieldBeingTypedIntoTellsWhereTheCandidatesGo) {
    auto* field = MakeField<ui::InputField, ui::Text>();
    EXPECT_FALSE(engine::Input::textInputRect());
    field->ActivateInputField();
    // The 600 x 120 box in the middle of the 2048 x 1536 screen.
    EXPECT_EQ(engine::Input::textInputRect(), (engine::Rect{724, 708, 600, 120}));
    Type("Hi");
    EXPECT_TRUE(engine::Input::textInputRect());
    Type("", {KeyCode::Return});
    EXPECT_FALSE(engine::Input::textInputRect()) << "nothing is typed into any more";
}

}  // namespace
