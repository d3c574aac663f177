/*
 * Shows one shared keyboard and turns key presses into edits of the input field it was opened for.
 * Open builds the bar on first use, attaches the field and calls ShowPage, which arranges the keys
 * for the language, page and shift state. Listeners lead through Type or PressBackspace to the
 * field. Hangul is composed by replacing the character before the caret, for as long as the
 * field's text and caret match what was noted after the last composing edit. Close hides the
 * keyboard, and so does Update once the field is gone or no longer edited.
 */
#include "platform/ui/OnScreenKeyboard.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/graphics/Sprite.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HangulComposer.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputFieldBase.h"
#include "platform/ui/KeyboardKey.h"
#include "platform/ui/KeyboardLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"

namespace ui {

namespace {

struct Shared {
    engine::Ref<OnScreenKeyboard> keyboard;
    std::function<void()> click;
};
Shared& S() {
    static Shared s;
    // A world reset drops the keyboard reference but keeps the click sound, so the next Open
    // builds a new bar that still clicks.
    static bool hooked = (engine::World::AddResetHook([] { s.keyboard = nullptr; }), true);
    (void)hooked;
    return s;
}

// Widths in keys of one letter: shift and backspace, the page key, done; the space bar is at least this wide.
constexpr float kWideKey = 1.5f;
constexpr float kDoneKey = 2.0f;
constexpr float kMinSpace = 3.0f;
constexpr float kMaxKeyWidth = 180;
constexpr float kLetterSize = 60;
constexpr float kWordSize = 40;
// The bar reaches this far below the screen, so that only its upper corners are round.
constexpr float kHiddenEdge = Theme::kPanelRadius;

// The character just before byte `end` of a UTF-8 text.
std::string CharacterBefore(const std::string& text, int end) {
    int from = std::clamp(end, 0, static_cast<int>(text.size()));
    const int last = from;
    while (from > 0) {
        --from;
        // UTF-8 continuation bytes look like 10xxxxxx, so the walk stops at the first byte of
        // another form. For a three-byte character ending at byte 6 it tries 5, 4 and 3, then
        // returns bytes 3 to 5. An end of 0 gives an empty string.
        if ((static_cast<unsigned char>(text[static_cast<size_t>(from)]) & 0xC0) != 0x80)
            break;
    }
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(last - from));
}

}  // namespace

void OnScreenKeyboard::Open(InputFieldBase* field) {
    if (!field)
        return;
    OnScreenKeyboard* keyboard = S().keyboard.get();
    if (!keyboard) {
        engine::GameObject* root = TemplateBuilder::Screen(kObjectName, "Top");
        root->GetComponent<Canvas>()->sortingOrder = kSortingOrder;
        keyboard = root->AddComponent<OnScreenKeyboard>();
        keyboard->Build();
        S().keyboard = keyboard;
    }
    const std::string& language = localization::LocalizationManager::CurrentLanguageCode();
    // A repeated Open for the same field in the same language returns early, which keeps the
    // current page, shift state and composition. A new field, a hidden keyboard or a changed
    // language starts over with plain letters.
    const bool fresh = keyboard->mField.get() != field || !keyboard->gameObject()->activeSelf();
    if (!fresh && language == keyboard->mLanguage)
        return;
    keyboard->mField = field;
    keyboard->mLanguage = language;
    keyboard->mShift = false;
    keyboard->mSymbols = false;
    keyboard->mComposing = false;
    keyboard->gameObject()->SetActive(true);
    keyboard->ShowPage();
}

void OnScreenKeyboard::Close(InputFieldBase* field) {
    OnScreenKeyboard* keyboard = S().keyboard.get();
    // Only the field being served can close the keyboard. If Open for field B runs before Close
    // for field A, the late Close does nothing.
    if (!keyboard || !field || keyboard->mField.get() != field)
        return;
    keyboard->mField = nullptr;
    keyboard->gameObject()->SetActive(false);
}

OnScreenKeyboard* OnScreenKeyboard::shown() {
    OnScreenKeyboard* keyboard = S().keyboard.get();
    return keyboard && keyboard->gameObject()->activeInHierarchy() ? keyboard : nullptr;
}

void OnScreenKeyboard::SetClickSound(std::function<void()> play) {
    S().click = std::move(play);
}

InputFieldBase* OnScreenKeyboard::field() const {
    return mField.get();
}

float OnScreenKeyboard::screenTop() const {
    const RectTransform* bar = mKeys.get();
    if (!bar)
        return 0;
    // Starts at 0, so a bar lying wholly below that height reports 0 and not a negative top.
    // Whether the keyboard is shown is not checked here.
    float top = 0;
    for (const engine::Vector3& corner : bar->GetWorldCorners())
        top = std::max(top, corner.y);
    return top;
}

const KeyboardLayout& OnScreenKeyboard::layout() const {
    return KeyboardLayout::For(mLanguage);
}

void OnScreenKeyboard::Build() {
    RectTransform* bar = TemplateBuilder::Panel("PNL_Keys", transform(), {0, -kHiddenEdge}, {0, kHeight + kHiddenEdge},
                                                Theme::kInk, {0.5f, 0});
    // The anchors span the parent's width, so a width delta of 0 means full width. The bar is
    // lowered by kHiddenEdge and made taller by the same amount, which leaves kHeight visible.
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, kHeight + kHiddenEdge});
    bar->SetAnchoredPosition({0, -kHiddenEdge});
    mKeys = bar;
    mShiftKey = MakeKey("BTN_Shift", "", "icon-arrow-up", kWideKey);
    mBackspaceKey = MakeKey("BTN_Backspace", "", "icon-backspace", kWideKey);
    mSymbolsKey = MakeKey("BTN_Symbols", "123", nullptr, kWideKey);
    mCommaKey = MakeKey("BTN_Key_,", ",", nullptr, 1);
    mSpaceKey = MakeKey("BTN_Space", "", nullptr, kMinSpace);
    mPeriodKey = MakeKey("BTN_Key_.", ".", nullptr, 1);
    mBangKey = MakeKey("BTN_Key_!", "!", nullptr, 1);
    mQuestionKey = MakeKey("BTN_Key_?", "?", nullptr, 1);
    mDoneKey = MakeKey("BTN_Done", "", "icon-check", kDoneKey);
    mShiftKey->onClick.AddListener([this] { PressShift(); }, this);
    mBackspaceKey->onClick.AddListener([this] { PressBackspace(); }, this);
    mSymbolsKey->onClick.AddListener([this] { PressSymbols(); }, this);
    mSpaceKey->onClick.AddListener([this] { PressSpace(); }, this);
    mDoneKey->onClick.AddListener([this] { PressDone(); }, this);
    for (KeyboardKey* key : {mCommaKey.get(), mPeriodKey.get(), mBangKey.get(), mQuestionKey.get()}) {
        // The object name doubles as data here: what follows the prefix is the text typed, so
        // renaming one of these keys changes its output. The listener captures its own copy
        // because this string ends with each turn of the loop.
        const std::string typed = key->gameObject()->name.substr(std::string("BTN_Key_").size());
        key->onClick.AddListener([this, typed] { PressCharacter(typed); }, this);
    }
    for (KeyboardKey* key : {mShiftKey.get(), mBackspaceKey.get(), mSymbolsKey.get()})
        key->GetTargetGraphic()->SetColor(Theme::kSecondary);
    mDoneKey->GetTargetGraphic()->SetColor(Theme::kPrimary);
    // Three letter rows, empty until ShowPage makes their keys. Both vectors need the same row
    // count because the slot listeners index mSlotKeys by the row of their slot.
    mSlots.resize(3);
    mSlotKeys.resize(3);
}

KeyboardKey* OnScreenKeyboard::MakeKey(const std::string& name, const std::string& label, const char* icon,
                                       float units) {
    graphics::Sprite* sprite = icon ? engine::Resources::TryLoad<graphics::Sprite>(std::string("ui/") + icon) : nullptr;
    const engine::Vector2 size{units * Theme::kMinButtonSize, kKeyHeight};
    Button* plain =
        TemplateBuilder::MakeButton(name, mKeys.get(), "", sprite, {0, 0}, size, Theme::kLightText, {0.5f, 0});
    engine::GameObject* go = plain->gameObject();
    // The standard button is built for its looks, then its Button component is swapped for a
    // KeyboardKey on the same object. The graphic has to be fetched before the button is
    // destroyed.
    Graphic* background = plain->GetTargetGraphic();
    engine::Object::DestroyImmediate(plain);
    auto* key = go->AddComponent<KeyboardKey>();
    key->SetTargetGraphic(background);
    // The plain text path shows every character as it is, Korean included, and reads no markup into "&" or "<".
    TextBase* text = TemplateBuilder::Label("TXT_Label", go->transform(), label, {0, 0}, size - engine::Vector2{16, 16},
                                            kLetterSize, Theme::kInk, true);
    text->SetBestFit(true, kLetterSize * 0.5f, kLetterSize);
    // The label gives way only to an icon that was really loaded; if loading yields nothing, it
    // stays active.
    if (sprite)
        text->gameObject()->SetActive(false);
    return key;
}

void OnScreenKeyboard::PlaceKey(KeyboardKey* key, float x, float y, float width) {
    auto* rt = static_cast<RectTransform*>(key->transform());
    rt->SetSizeDelta({width, kKeyHeight});
    // The x passed in is the key's left edge, counted from the middle of the bar: x -100 with
    // width 80 puts the key at -60.
    rt->SetAnchoredPosition({x + width * 0.5f, y});
    if (engine::Transform* label = key->transform()->Find("TXT_Label"))
        static_cast<RectTransform*>(label)->SetSizeDelta({width - 16, kKeyHeight - 16});
    key->gameObject()->SetActive(true);
}

void OnScreenKeyboard::ShowPage() {
    const KeyboardLayout& l = layout();
    const KeyboardLayout::Page& page = mSymbols ? l.symbols : l.letters;
    const KeyboardLayout::Rows& labels = mShift ? page.shifted : page.keys;

    // One key width for the whole page: the widest row fills the bar at most, and no key grows past the maximum.
    const float room = Theme::kReferenceResolution.x - 2 * kPadding;
    // Solves units * unit + (keys - 1) * gap = room for the unit. If the room were 1000 and the
    // gap 10, ten single keys would get (1000 - 90) / 10 = 91 each.
    auto fit = [&](float units, size_t keys) { return (room - static_cast<float>(keys - 1) * kKeyGap) / units; };
    float unit = kMaxKeyWidth;
    for (size_t r = 0; r < page.keys.size() && r < 3; ++r) {
        const size_t n = page.keys[r].size();
        // The last letter row is measured with both shift and backspace, even on a page that shows
        // only backspace, so its keys fit either way.
        unit =
            std::min(unit, r == 2 ? fit(static_cast<float>(n) + 2 * kWideKey, n + 2) : fit(static_cast<float>(n), n));
    }
    // The bottom row counts too: 1.5 for the page key, 4 single keys, 3 for the smallest space bar
    // and 2 for done make 10.5 units over 7 keys.
    unit = std::min(unit, fit(kWideKey + 4 + kMinSpace + kDoneKey, 7));
    auto rowWidth = [&](float units, size_t keys) { return units * unit + static_cast<float>(keys - 1) * kKeyGap; };
    // Rows are numbered downward while y grows upward from the bottom of the bar, so a higher row
    // number gives a smaller y. The result is the key's centre, and kHiddenEdge skips the part
    // below the screen.
    auto rowY = [&](int row) {
        return kHiddenEdge + kPadding + static_cast<float>(kRows - 1 - row) * (kKeyHeight + kKeyGap) +
               kKeyHeight * 0.5f;
    };

    // A page whose keys have no other case (digits and signs) has no use for shift.
    const bool cased = page.shifted != page.keys;
    float widest = 0;
    for (size_t r = 0; r < 3; ++r) {
        // A page with fewer than three rows gets empty ones here, which switches their leftover
        // slots off below.
        const std::vector<std::string> keys = r < page.keys.size() ? page.keys[r] : std::vector<std::string>{};
        auto& slots = mSlots[r];
        // Slots are only ever added, and pages share them. The listener captures row and column
        // instead of a text, so a reused key types whatever mSlotKeys holds when it is pressed.
        while (slots.size() < keys.size()) {
            const size_t row = r, column = slots.size();
            KeyboardKey* key = MakeKey("BTN_Key", "", nullptr, 1);
            key->onClick.AddListener([this, row, column] { PressCharacter(mSlotKeys[row][column]); }, this);
            slots.emplace_back(key);
        }
        mSlotKeys[r] = keys;
        const size_t wide = r == 2 ? (cased ? 2 : 1) : 0;  // shift and backspace around the last row
        // Seven letters between shift and backspace make 7 + 2 * 1.5 = 10 units, spread over 9
        // keys with 8 gaps.
        const float units = static_cast<float>(keys.size()) + static_cast<float>(wide) * kWideKey;
        const float width = rowWidth(units, keys.size() + wide);
        widest = std::max(widest, width);
        float x = -width * 0.5f;
        if (r == 2 && cased) {
            PlaceKey(mShiftKey.get(), x, rowY(2), kWideKey * unit);
            x += kWideKey * unit + kKeyGap;
        }
        for (size_t c = 0; c < slots.size(); ++c) {
            KeyboardKey* key = slots[c].get();
            if (c >= keys.size()) {
                key->gameObject()->SetActive(false);
                continue;
            }
            key->gameObject()->name = "BTN_Key_" + keys[c];
            TextBase* label = key->transform()->Find("TXT_Label")->gameObject()->GetComponent<TextBase>();
            // The label may show the shifted character while mSlotKeys keeps the plain one, so
            // both tables of a page must match in rows and columns.
            label->SetText(labels[r][c]);
            label->SetBestFit(true, kLetterSize * 0.5f, kLetterSize * l.labelScale);
            PlaceKey(key, x, rowY(static_cast<int>(r)), unit);
            x += unit + kKeyGap;
        }
        if (r == 2)
            PlaceKey(mBackspaceKey.get(), x, rowY(2), kWideKey * unit);
    }

    // The bottom row is as wide as the widest row above it, its space bar taking up the difference.
    const float fixed = (kWideKey + 4 + kDoneKey) * unit + 6 * kKeyGap;
    // With a unit of 100 and a gap of 10, the fixed part is 750 + 60 = 810; a widest row of 1200
    // then gives a space bar of 390 instead of the minimum 300.
    const float space = std::max(kMinSpace * unit, widest - fixed);
    float x = -(fixed + space) * 0.5f;
    const float y = rowY(3);
    // Each call moves x past the key just placed, so the order of the calls below is the order of
    // the keys from left to right.
    auto next = [&](KeyboardKey* key, float width) {
        PlaceKey(key, x, y, width);
        x += width + kKeyGap;
    };
    next(mSymbolsKey.get(), kWideKey * unit);
    next(mCommaKey.get(), unit);
    next(mSpaceKey.get(), space);
    next(mPeriodKey.get(), unit);
    next(mBangKey.get(), unit);
    next(mQuestionKey.get(), unit);
    next(mDoneKey.get(), kDoneKey * unit);

    mSymbolsKey->transform()
        ->Find("TXT_Label")
        ->gameObject()
        ->GetComponent<TextBase>()
        ->SetText(mSymbols ? l.lettersLabel : "123");
    TextBase* spaceLabel = mSpaceKey->transform()->Find("TXT_Label")->gameObject()->GetComponent<TextBase>();
    spaceLabel->SetText(l.spaceLabel);
    spaceLabel->SetFontSize(kWordSize);
    spaceLabel->SetColor(Theme::kDisabled);
    mShiftKey->GetTargetGraphic()->SetColor(mShift ? Theme::kAccent : Theme::kSecondary);
    // A page without cases never places shift, but the key may still be active from the page
    // before, so it is switched off explicitly.
    mShiftKey->gameObject()->SetActive(cased);
}

void OnScreenKeyboard::Clicked() {
    // Calling an empty std::function throws, so the sound is optional only through this test.
    if (S().click)
        S().click();
}

bool OnScreenKeyboard::StillComposing() const {
    const InputFieldBase* f = mField.get();
    // Any edit or caret move made outside the composing steps breaks the match, so a character
    // that merely happens to stand before the caret is not altered.
    return mComposing && f && f->text() == mComposedText && f->caretPosition() == mComposedCaret;
}

// Has to run after the field was edited, since it records the resulting text and caret for
// StillComposing to compare.
void OnScreenKeyboard::NoteComposing() {
    InputFieldBase* f = mField.get();
    mComposing = f != nullptr;
    if (f) {
        mComposedText = f->text();
        mComposedCaret = f->caretPosition();
    }
}

void OnScreenKeyboard::Type(const std::string& text) {
    InputFieldBase* f = mField.get();
    if (!f || !f->isFocused())
        return;
    if (layout().composesHangul && HangulComposer::IsJamo(text)) {
        if (StillComposing()) {
            // When the new jamo joins the character before the caret, that one character is
            // replaced and nothing is inserted. If the field refuses the replacement, the key
            // press has no effect and the earlier note stays.
            if (auto joined = HangulComposer::Combine(CharacterBefore(f->text(), f->caretPosition()), text)) {
                if (f->ReplaceBeforeCaret(1, *joined))
                    NoteComposing();
                return;
            }
        }
        const std::string before = f->text();
        f->InsertText(text);
        // Composition starts only from a jamo that really entered the text; an insertion that
        // changed nothing leaves the earlier note as it was.
        if (f->text() != before)
            NoteComposing();
        return;
    }
    // Any other text ends the composition, so the next jamo starts a new character.
    mComposing = false;
    f->InsertText(text);
}

void OnScreenKeyboard::PressCharacter(const std::string& key) {
    Clicked();
    std::string typed = key;
    const KeyboardLayout::Page& page = mSymbols ? layout().symbols : layout().letters;
    // Finds the plain key on the page and takes the entry at the same place in the shifted table.
    // Without shift the loop is skipped, and a key found in no row types its own text.
    for (size_t r = 0; mShift && r < page.keys.size(); ++r) {
        auto it = std::find(page.keys[r].begin(), page.keys[r].end(), key);
        if (it != page.keys[r].end())
            typed = page.shifted[r][static_cast<size_t>(it - page.keys[r].begin())];
    }
    Type(typed);
    // Shift lasts for one character. The key argument may refer into mSlotKeys, which ShowPage
    // rewrites, so it must not be used after that call.
    if (mShift) {
        mShift = false;
        ShowPage();
    }
}

void OnScreenKeyboard::PressShift() {
    Clicked();
    mShift = !mShift;
    ShowPage();
}

void OnScreenKeyboard::PressSymbols() {
    Clicked();
    mSymbols = !mSymbols;
    // Shift does not carry over to the other page.
    mShift = false;
    ShowPage();
}

void OnScreenKeyboard::PressSpace() {
    Clicked();
    Type(" ");
}

void OnScreenKeyboard::PressBackspace() {
    Clicked();
    InputFieldBase* f = mField.get();
    if (!f || !f->isFocused())
        return;
    if (StillComposing()) {
        // While composing, backspace takes the character apart step by step, and an empty
        // remainder ends the composition. If RemoveLast gives no result, the ordinary deletion
        // below applies.
        if (auto rest = HangulComposer::RemoveLast(CharacterBefore(f->text(), f->caretPosition()))) {
            f->ReplaceBeforeCaret(1, *rest);
            if (rest->empty()) {
                mComposing = false;
            } else {
                NoteComposing();
            }
            return;
        }
    }
    mComposing = false;
    f->DeleteBackward();
}

void OnScreenKeyboard::PressDone() {
    Clicked();
    Dismiss();
}

void OnScreenKeyboard::Dismiss() {
    mComposing = false;
    // Only ends the editing; hiding the bar is left to Close or to the focus check in Update.
    if (InputFieldBase* f = mField.get())
        f->DeactivateInputField();
}

void OnScreenKeyboard::Update() {
    // A field that went away or stopped editing without saying so (destroyed with its screen) closes it too.
    InputFieldBase* f = mField.get();
    if (!f || !f->isFocused() || !f->isActiveAndEnabled()) {
        // With the field cleared, the next Open counts as fresh even for the same field and resets
        // page, shift and composition.
        mField = nullptr;
        gameObject()->SetActive(false);
    }
}

}  // namespace ui
