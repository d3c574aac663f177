/*
 * Tests the keyboard drawn on the screen together with the field it types into, mostly by tapping
 * keys at their drawn positions. Activating a field and running a frame brings the keyboard up
 * when the input state asks for it; the keys then edit that field, and ending the edit puts the
 * keyboard away. The tests also switch languages, move over the keys with the arrows, and remove
 * the field while it is being edited. Hangul composition is checked through the keys and also
 * directly, without any interface.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/HangulComposer.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/RichInputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Input;
using localization::LocalizationManager;
using ui::OnScreenKeyboard;

class OnScreenKeyboardTest : public UiTest {
protected:
    // The base set-up runs first, then any languages left in the static manager are replaced. The
    // single term only fills the table; its header supplies English, French and Korean, which
    // tests can then select.
    void SetUp() override {
        UiTest::SetUp();
        LocalizationManager::Clear();
        LocalizationManager::AddSource(localization::LanguageSource::Parse(
            "Key,English [en],French [fr],Korean [ko]\nUI/Test,Test,Test,Test\n", "Test.csv"));
    }
    // The manager is static, so its languages would otherwise carry over into the next test.
    void TearDown() override {
        LocalizationManager::Clear();
        UiTest::TearDown();
    }

    // A field near the top of the screen, clear of the keyboard.
    ui::InputField* MakeField() {
        // Centred 500 above the middle, the box covers 1208 to 1328 of the screen's 1536 rows.
        ui::Image* box = MakeImage("PNL_Input", canvasObject->transform(), {0, 500}, {800, 120});
        auto* label =
            MakeRect("TXT_Text", box->transform(), {0, 0}, {780, 100})->gameObject()->AddComponent<ui::Text>();
        auto* field = box->gameObject()->AddComponent<ui::InputField>();
        field->SetTextComponent(label);
        field->onValueChanged.AddListenerUntargeted([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListenerUntargeted([this](std::string v) { ends.push_back(v); });
        return field;
    }

    // Taps a key where it is drawn, as a finger would.
    void TapKey(const std::string& name) {
        // Looked up on each tap, because the keyboard may have closed since the last one. A failed
        // ASSERT here leaves only this helper, and the calling test carries on.
        OnScreenKeyboard* keyboard = OnScreenKeyboard::shown();
        ASSERT_NE(keyboard, nullptr) << "no keyboard for " << name;
        engine::Transform* key = keyboard->transform()->Find("PNL_Keys/" + name);
        ASSERT_NE(key, nullptr) << name;
        // A key on a page that isn't showing can still be found by name, so its being active is
        // checked before tapping.
        ASSERT_TRUE(key->gameObject()->activeInHierarchy()) << name;
        auto corners = static_cast<ui::RectTransform*>(key)->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre. It serves directly
        // as a screen point because a canvas unit is a pixel here.
        engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        Tap({centre.x, centre.y});
    }
    // For character keys, whose names share a prefix. Keys such as BTN_Shift and BTN_Space have
    // names of their own and go through TapKey.
    void TapKeys(std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            TapKey(std::string("BTN_Key_") + k);
    }

    std::vector<std::string> changes, ends;
};

TEST_F(OnScreenKeyboardTest, OpensOnlyWhenTheHostWantsIt) {
    ui::InputField* field = MakeField();
    field->ActivateInputField();
    Frame();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(OnScreenKeyboard::shown(), nullptr) << "a desktop with a keyboard types on the keyboard";
    // Not only hidden: the keyboard's object has not even been made yet.
    EXPECT_EQ(GameObject::Find(OnScreenKeyboard::kObjectName), nullptr);
    field->DeactivateInputField();

    struct Case {
        const char* why;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*set)();
    };
    const Case cases[] = {{"touch", [] { Input::SetTouchInUse(true); }},
                          {"no keyboard", [] { Input::SetKeyboardPresent(false); }},
                          {"asked for", [] { Input::SetOnScreenKeyboardRequested(true); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All three conditions go back to their desktop state first, so that the one set below is
        // the only reason for the keyboard to open.
        Input::SetTouchInUse(false);
        Input::SetKeyboardPresent(true);
        Input::SetOnScreenKeyboardRequested(false);
        c.set();
        field->ActivateInputField();
        Frame();
        ASSERT_NE(OnScreenKeyboard::shown(), nullptr);
        EXPECT_EQ(OnScreenKeyboard::shown()->field(), field);
        field->DeactivateInputField();
        // No frame runs in between, so the keyboard must close during the deactivation itself.
        EXPECT_EQ(OnScreenKeyboard::shown(), nullptr) << "it closes with the edit";
    }
}

TEST_F(OnScreenKeyboardTest, KeysTypeIntoTheFieldWhichStaysSelected) {
    Input::SetOnScreenKeyboardRequested(true);
    ui::InputField* field = MakeField();
    field->characterLimit = 8;
    field->ActivateInputField();
    Frame();
    TapKey("BTN_Shift");
    EXPECT_TRUE(OnScreenKeyboard::shown()->shifted());
    TapKeys({"h", "i"});
    TapKey("BTN_Space");
    TapKeys({"y", "o", "u", "!"});
    EXPECT_EQ(field->text(), "Hi you!") << "shift makes one capital";
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), field->gameObject()) << "keys never take the selection";
    EXPECT_TRUE(ends.empty());
    // A tap between the keys, on the bar, keeps the edit going too.
    Tap({4, 4});
    EXPECT_TRUE(field->isFocused());

    // The limit holds for keys as for typing: the ninth and tenth characters are dropped.
    TapKeys({"a", "b", "c"});
    // "Hi you!" has seven characters, so with a limit of 8 only the a fits.
    EXPECT_EQ(field->text(), "Hi you!a");
    // Digits and signs are a page away.
    TapKey("BTN_Backspace");
    TapKey("BTN_Symbols");
    TapKeys({"4"});
    EXPECT_EQ(field->text(), "Hi you!4");
    // The same key leads back to the letters.
    TapKey("BTN_Symbols");
    EXPECT_FALSE(OnScreenKeyboard::shown()->showingSymbols());

    TapKey("BTN_Done");
    EXPECT_FALSE(field->isFocused());
    // One entry in all: none of the earlier taps ended the edit, and Done ended it once.
    EXPECT_EQ(ends, std::vector<std::string>{"Hi you!4"});
    EXPECT_EQ(OnScreenKeyboard::shown(), nullptr);
    EXPECT_EQ(changes.back(), "Hi you!4");
}

TEST_F(OnScreenKeyboardTest, TheArrowKeysWorkItsKeysAndWhatItCoversIsOutOfReach) {
    auto* focus = eventSystem->gameObject()->AddComponent<ui::FocusManager>();
    Input::SetOnScreenKeyboardRequested(true);
    ui::InputField* field = MakeField();
    auto* covered = MakeImage("BTN_Covered", canvasObject->transform(), {0, -600}, {300, 200})
                        ->gameObject()
                        ->AddComponent<ui::Button>();
    EXPECT_TRUE(ui::FocusManager::IsFocusable(covered));
    field->ActivateInputField();
    Frame();
    // The button spans 68 to 268 from the bottom of the screen, where the keyboard now lies. It
    // was focusable before the keyboard opened, so only the covering has changed.
    EXPECT_FALSE(ui::FocusManager::IsFocusable(covered)) << "the keyboard covers it";
    // Presses a key for one frame and then runs an empty one, so that two presses in a row count
    // as separate.
    auto key = [&](engine::KeyCode k) {
        engine::Input::Frame f;
        f.keysDown = {k};
        Input::SetFrame(f);
        Frame();
        Input::SetFrame({});
        Frame();
    };
    // The arrows need a starting point, and Tab gives the focus to the field before Down moves it
    // onto the keys.
    key(engine::KeyCode::Tab);
    ASSERT_EQ(focus->focused(), field) << "the field being typed into has the focus";
    key(engine::KeyCode::Down);
    ASSERT_NE(focus->focused(), nullptr);
    // A copy, because the focus is about to move and its name is compared afterwards.
    const std::string first = focus->focused()->gameObject()->name;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(first.rfind("BTN_Key_", 0), 0u) << first;
    key(engine::KeyCode::Right);
    EXPECT_NE(focus->focused()->gameObject()->name, first) << "the arrows move along the keys";
    key(engine::KeyCode::Return);
    key(engine::KeyCode::Left);
    key(engine::KeyCode::Return);
    // Enter was pressed on two keys, and each typed one byte.
    EXPECT_EQ(field->text().size(), 2u) << "Enter types the focused key, and the arrows do not move the caret";
    EXPECT_TRUE(field->isFocused()) << "nor does Enter end the edit";
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), field->gameObject());
}

TEST_F(OnScreenKeyboardTest, BackspaceRemovesAWholeCharacterAndFrenchHasItsAccents) {
    Input::SetOnScreenKeyboardRequested(true);
    // Chosen before the field is activated, so the keyboard comes up with the French keys.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("fr"));
    ui::InputField* field = MakeField();
    field->SetTextWithoutNotify("Bö");
    field->ActivateInputField();
    Frame();
    TapKey("BTN_Backspace");
    EXPECT_EQ(field->text(), "B") << "the two bytes of ö go together";
    TapKeys({"é", "t", "é"});
    TapKey("BTN_Shift");
    // The key keeps its lower-case name while shift is on, though it types Ç. The à after it is
    // lower case again, because shift is used up by one letter.
    TapKeys({"ç"});
    TapKeys({"à"});
    EXPECT_EQ(field->text(), "BétéÇà");
    TapKey("BTN_Backspace");
    TapKey("BTN_Backspace");
    TapKey("BTN_Backspace");
    // Three presses removed à, Ç and é, which are two bytes each.
    EXPECT_EQ(field->text(), "Bét");
}

TEST_F(OnScreenKeyboardTest, KoreanJamoJoinIntoSyllables) {
    Input::SetOnScreenKeyboardRequested(true);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("ko"));
    ui::InputField* field = MakeField();
    field->ActivateInputField();
    Frame();
    // The text grows as ㅎ, 하, 한; ㄱ can't join the final ㄴ and so starts a new syllable, which
    // becomes 그 and then 글.
    TapKeys({"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"});
    EXPECT_EQ(field->text(), "한글");
    TapKey("BTN_Backspace");
    // Only the final ㄹ goes, unlike the French case, where a press removes a whole character.
    EXPECT_EQ(field->text(), "한그") << "backspace takes back the last jamo while composing";
    TapKey("BTN_Space");
    TapKey("BTN_Shift");
    TapKeys({"ㄱ"});
    EXPECT_EQ(field->text(), "한그 ㄲ") << "shift gives the doubled consonant";
    // A moved caret ends the composing: the next jamo stands on its own.
    field->MoveTextStart();
    TapKeys({"ㅏ"});
    // The vowel goes in before 한 and leaves the text after the caret as it was.
    EXPECT_EQ(field->text(), "ㅏ한그 ㄲ");
}

// Combine gives the text that replaces what stood before, or no value when the two don't join.
TEST(HangulComposerTest, JoinsAndTakesBackJamo) {
    struct Case {
        const char* before;
        const char* jamo;
        std::optional<std::string> result;
    };
    // A vowel after a closed syllable takes the final consonant with it: 각 and ㅏ give 가가. From the
    // double final of 갃 it takes only the second part, giving 각사. ㄸ can't close a syllable, so 가
    // and ㄸ stay apart.
    const Case cases[] = {
        {"ㄱ", "ㅏ", "가"},         {"가", "ㄱ", "각"},         {"각", "ㅏ", "가가"},      {"갃", "ㅏ", "각사"},
        {"가", "ㅅ", "갓"},         {"각", "ㅅ", "갃"},         {"고", "ㅏ", "과"},        {"ㅗ", "ㅏ", "ㅘ"},
        {"가", "ㄸ", std::nullopt}, {"ㄱ", "ㄴ", std::nullopt}, {"a", "ㅏ", std::nullopt}, {"가", "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::HangulComposer::Combine(c.before, c.jamo), c.result) << c.before << " + " << c.jamo;
    // Taking back runs the joining in reverse, one jamo at a time: 갃, 각, 가, ㄱ. A compound vowel
    // also comes apart in steps, so 과 goes back to 고.
    EXPECT_EQ(ui::HangulComposer::RemoveLast("갃"), "각");
    EXPECT_EQ(ui::HangulComposer::RemoveLast("각"), "가");
    EXPECT_EQ(ui::HangulComposer::RemoveLast("과"), "고");
    EXPECT_EQ(ui::HangulComposer::RemoveLast("가"), "ㄱ");
    EXPECT_EQ(ui::HangulComposer::RemoveLast("ㄱ"), "");
    // A Latin letter is not Hangul, so there is no jamo to take back and no value is returned.
    EXPECT_EQ(ui::HangulComposer::RemoveLast("a"), std::nullopt);
}

TEST_F(OnScreenKeyboardTest, ClosesWhenTheFieldGoesAwayAndServesTheNextOne) {
    Input::SetOnScreenKeyboardRequested(true);
    ui::InputField* first = MakeField();
    first->ActivateInputField();
    Frame();
    ASSERT_NE(OnScreenKeyboard::shown(), nullptr);
    // A tap outside the keyboard deselects the field, as on a device.
    Tap(Screen({0, 700}));
    EXPECT_FALSE(first->isFocused());
    EXPECT_EQ(OnScreenKeyboard::shown(), nullptr);

    first->ActivateInputField();
    Frame();
    // The field is destroyed in the middle of an edit, without a deactivation by the test, and the
    // keyboard must not stay up for it. Two frames give the removal time to take effect.
    engine::Object::Destroy(first->gameObject());
    Frame(2);
    EXPECT_EQ(OnScreenKeyboard::shown(), nullptr);

    ui::InputField* second = MakeField();
    second->ActivateInputField();
    Frame();
    TapKeys({"o", "k"});
    EXPECT_EQ(second->text(), "ok");
    // The keyboard has opened three times by now, for two fields, yet its object holds a single
    // child, so it is reused and not built again.
    EXPECT_EQ(GameObject::Find(OnScreenKeyboard::kObjectName)->transform()->childCount(), 1)
        << "one keyboard, made once";
}

}  // namespace
