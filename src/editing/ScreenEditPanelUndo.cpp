// The panel editor's undo and redo: its changes as steps of the comic's history, and undone or redone steps shown
// on the editor.
#include <algorithm>

#include "comic/ComicManager.h"
#include "editing/ComicHistory.h"
#include "editing/EditViews.h"
#include "editing/FieldsEdit.h"
#include "editing/ScreenEditPanel.h"
#include "editing/UndoButtons.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "screens/ScreenManager.h"

namespace {

// Asks IsInstantiated first, so Instance() is not called while there is no manager; callers must
// handle the null returned then.
ComicData* CurrentComic() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
}

// The entry of the last step when the element's record is the same, so that steps share what they did not touch;
// `next` walks the old list alongside (one entry may have gone).
template <class Record>
std::shared_ptr<Record> Reuse(const std::vector<std::shared_ptr<Record>>* was, size_t& next, Record record) {
    // Only the entries at `next` and `next + 1` are tried, and a miss leaves `next` where it is.
    // With A, B, C before and A, B', C now, B' misses at 1 and 2, then C is found at 2 and shared.
    // Two changed neighbours in a row put the rest out of reach, so those records are copied; they
    // are still equal, just not shared.
    if (was) {
        for (size_t k = next; k < was->size() && k <= next + 1; ++k) {
            if ((*was)[k] && *(*was)[k] == record) {
                next = k + 1;
                return (*was)[k];
            }
        }
    }
    return std::make_shared<Record>(std::move(record));
}

// Builds the list in a fixed layout: the live elements in order, null ones skipped, then the
// unshown records. Matches relies on the same layout.
template <class Record, class Element>
std::vector<std::shared_ptr<Record>> Records(const std::vector<engine::Ref<Element>>& elements,
                                             const std::vector<std::shared_ptr<Record>>& unshown,
                                             const std::vector<std::shared_ptr<Record>>* was) {
    std::vector<std::shared_ptr<Record>> records;
    size_t next = 0;
    for (const auto& element : elements) {
        if (element)
            records.push_back(Reuse(was, next, ScreenEditPanel::RecordOf(*element)));
    }
    records.insert(records.end(), unshown.begin(), unshown.end());
    return records;
}

// Whether the live elements stand as the records say (the unshown records follow them in the list).
template <class Record, class Element>
bool Matches(const std::vector<engine::Ref<Element>>& elements, const std::vector<std::shared_ptr<Record>>& records,
             size_t unshown) {
    size_t i = 0;
    for (const auto& element : elements) {
        if (!element)
            continue;
        // Compares by value, so a record that is equal but held by another pointer still counts as
        // unchanged.
        if (i >= records.size() || !records[i] || !(*records[i] == ScreenEditPanel::RecordOf(*element)))
            return false;
        ++i;
    }
    // The unshown records are only counted, not compared. Two live elements and one unshown record
    // match a list of exactly three, so an element added or removed is noticed even when the
    // others agree.
    return i + unshown == records.size();
}

void SetOn(SmartToggle* toggle, bool on) {
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

// Takes the records from the live elements, sharing those unchanged since mCommitted. Without
// withOrder the order stays empty, which ShowElements reads as stickers first, then bubbles.
PanelElements ScreenEditPanel::CaptureElements(bool withOrder) const {
    PanelElements out;
    const PanelElements* was = mCommitted.elements ? &*mCommitted.elements : nullptr;
    out.stickers = Records(_stickerElements, mUnshownStickers, was ? &was->stickers : nullptr);
    out.bubbles = Records(_speechElements, mUnshownBubbles, was ? &was->bubbles : nullptr);
    if (!withOrder || !editingLayer())
        return out;
    // Walks the layer's children to note the drawing order in one list of ints: sticker i is
    // stored as i and bubble i as -1 - i, so the two never collide. Children sticker 0, bubble 0,
    // sticker 1 give 0, -1, 1. Children that are neither are left out, and so are unshown records,
    // which have no child.
    for (engine::Transform* child : editingLayer()->children()) {
        const engine::GameObject* go = child->gameObject();
        int index = 0;
        for (const auto& sticker : _stickerElements) {
            // Null elements do not advance the index, because Records skips them too; otherwise
            // the order would point at the wrong records.
            if (!sticker)
                continue;
            if (sticker->gameObject() == go)
                out.order.push_back(index);
            ++index;
        }
        index = 0;
        for (const auto& bubble : _speechElements) {
            if (!bubble)
                continue;
            if (bubble->gameObject() == go)
                out.order.push_back(-1 - index);
            ++index;
        }
    }
    return out;
}

ComicFields ScreenEditPanel::CaptureFields() const {
    ComicFields fields;
    if (!_comicPanel || !_comicPanel->data)
        return fields;
    fields.elements = CaptureElements(true);
    fields.sound = _comicPanel->data->soundEffect;
    fields.filter = _comicPanel->data->filter;
    // Colour set and title belong to the comic, not the panel, so they are captured only while the
    // cover is edited; for other panels they stay unset.
    if (const ComicData* comic = CurrentComic(); comic && IsCover()) {
        fields.colorSet = comic->colorSet;
        fields.title = comic->storyName();
    }
    return fields;
}

// When SameRecords holds, the committed elements, order included, replace the fresh capture, so
// successive states go on sharing one value.
ComicFields ScreenEditPanel::Settled() const {
    ComicFields now = CaptureFields();
    if (now.elements && mCommitted.elements && now.elements->SameRecords(*mCommitted.elements))
        now.elements = mCommitted.elements;
    return now;
}

// Turns everything that differs from mCommitted into a single history step. Does nothing while the
// history is applying a step, since the changes seen then are the step's own, or once mWrittenBack
// is set.
void ScreenEditPanel::CommitChange() {
    ComicHistory& history = ComicHistory::Current();
    if (history.applying() || !_comicPanel || !_comicPanel->data || mWrittenBack)
        return;
    // Must run before mUncommitted is cleared below, because it may set that flag through
    // MarkLiveChange.
    SyncRecord();
    const ComicFields now = Settled();
    auto [before, after] = ComicFields::Changes(mCommitted, now);
    // The baseline moves on even when nothing changed; the next step is measured from here.
    mCommitted = now;
    mUncommitted = false;
    if (!after.empty())
        history.Add(std::make_unique<FieldsEdit>(_comicPanel->data, std::move(before), std::move(after)));
}

// Brings the panel's stored lists in line with the live elements. Returning early on a match
// matters: MarkLiveChange would otherwise restart the quiet time and mark the comic edited for
// nothing.
void ScreenEditPanel::SyncRecord() {
    if (!_comicPanel || !_comicPanel->data || mWrittenBack)
        return;
    ComicPanelData& record = *_comicPanel->data;
    if (Matches(_stickerElements, record.stickerList, mUnshownStickers.size()) &&
        Matches(_speechElements, record.narrationList, mUnshownBubbles.size()))
        return;
    PanelElements live = CaptureElements(false);
    record.stickerList = std::move(live.stickers);
    record.narrationList = std::move(live.bubbles);
    MarkLiveChange();
}

// Each call restarts the quiet time, so changes that follow one another faster than COMMIT_QUIET
// end up in one step.
void ScreenEditPanel::MarkLiveChange() {
    mUncommitted = true;
    mLastLiveChange = engine::Time::time();
    if (ComicManager::IsInstantiated())
        ComicManager::Instance()->MarkEdited();
}

void ScreenEditPanel::CommitWhenQuiet() {
    // A finger still down or a manipulation under way holds the commit back, so a long drag is not
    // cut into several steps.
    if (!mUncommitted || _manipulating || !engine::Input::touches().empty())
        return;
    // Typing goes on while the text is being edited, pauses and all.
    if (ui::InputFieldBase* field = ActiveInputField(); field && field->isFocused())
        return;
    if (engine::Time::time() - mLastLiveChange >= COMMIT_QUIET)
        CommitChange();
}

// A step qualifies only if it belongs to the panel being edited and can be shown here. The
// separate test of step->panel() keeps a step without a panel from matching a panel without data.
bool ScreenEditPanel::CanTake(const ComicEdit* step, bool undo) const {
    return step && _comicPanel && step->panel() && step->panel() == _comicPanel->data && step->ShowsInPanelEditor(undo);
}

void ScreenEditPanel::OnUndo() {
    TakeStep(true);
}

void ScreenEditPanel::OnRedo() {
    TakeStep(false);
}

void ScreenEditPanel::TakeStep(bool undo) {
    // A change under way (a text being typed) is a step of its own first: the one taken back, and a new change
    // after which there is nothing to make again.
    CommitChange();
    ComicHistory& history = ComicHistory::Current();
    // CanTake is asked first, so a step of another panel stays untouched in the history. If the
    // history refuses, the baseline is left alone.
    if (!CanTake(undo ? history.NextUndo() : history.NextRedo(), undo) || !(undo ? history.Undo() : history.Redo()))
        return;
    // Makes the state now on screen the baseline; otherwise the next commit would record the
    // undone or redone difference as a new change.
    mCommitted = Settled();
    mUncommitted = false;
}

void ScreenEditPanel::UpdateUndoButtons() {
    const ComicHistory& history = ComicHistory::Current();
    // An uncommitted change enables Undo by itself, as TakeStep commits it before looking for a
    // step. For the same reason it disables Redo.
    UndoButtons::Show(m_UndoButton.get(), mUncommitted || CanTake(history.NextUndo(), true));
    UndoButtons::Show(m_RedoButton.get(), !mUncommitted && CanTake(history.NextRedo(), false));
}

// True only when this screen is the sole popup and nothing is in transition.
bool ScreenEditPanel::OnTop() const {
    ScreenManager* screens = ScreenManager::Instance();
    if (!IsInteractable() || IsTransitionning() || screens->InTransition())
        return false;
    const std::vector<BaseScreen*> popups = screens->GetAllScreenFromLayer(EScreenLayers::Popup);
    return popups.size() == 1 && popups.front() == this;
}

// Replaces all live elements with ones built from the records. The selection is cleared before
// anything is destroyed, so no member keeps pointing at a dead element.
void ScreenEditPanel::ShowElements(const PanelElements& elements) {
    engine::Transform* layer = editingLayer();
    if (!layer || !_comicPanel)
        return;
    // What was selected or typed into is gone with the elements.
    if (ui::InputFieldBase* field = ActiveInputField(); field && field->isFocused())
        field->DeactivateInputField();
    _selectedItem = nullptr;
    _selectedSpeechElement = nullptr;
    _speechText = nullptr;
    _asianSpeechText = nullptr;
    _manipulating = false;
    if (m_Delete)
        m_Delete->gameObject()->SetActive(false);
    CheckCurrentSelection();
    for (const auto& sticker : _stickerElements) {
        if (sticker)
            engine::Object::DestroyImmediate(sticker->gameObject());
    }
    for (const auto& bubble : _speechElements) {
        if (bubble)
            engine::Object::DestroyImmediate(bubble->gameObject());
    }
    _stickerElements.clear();
    _speechElements.clear();
    mUnshownStickers.clear();
    mUnshownBubbles.clear();

    // The elements come back in their drawing order; the records this app cannot show stay records.
    std::vector<int> order = elements.order;
    if (order.empty()) {
        for (size_t i = 0; i < elements.stickers.size(); ++i)
            order.push_back(static_cast<int>(i));
        for (size_t i = 0; i < elements.bubbles.size(); ++i)
            order.push_back(-1 - static_cast<int>(i));
    }
    // Elements are created in drawing order but stored by record index, so the rebuilt lists keep
    // the records' order. A slot still null after the loop marks a record without an element.
    std::vector<engine::Ref<StickerElement>> stickers(elements.stickers.size());
    std::vector<engine::Ref<SpeechElement>> bubbles(elements.bubbles.size());
    const ComicData* comic = CurrentComic();
    for (int k : order) {
        // Decodes the order entry: 2 is sticker 2, and -3 is bubble -1 - (-3) = 2. Indexes outside
        // the lists and null records are passed over.
        if (k >= 0 && static_cast<size_t>(k) < stickers.size() && elements.stickers[size_t(k)]) {
            const StickerData& record = *elements.stickers[size_t(k)];
            if (!m_StickerLibrary || !m_StickerLibrary->At(record.sticker))
                continue;
            if (engine::GameObject* go = _comicPanel->AddSticker(layer, record)) {
                EnableManipulation(go);
                stickers[size_t(k)] = go->GetComponent<StickerElement>();
            }
        } else if (k < 0 && static_cast<size_t>(-1 - k) < bubbles.size() && elements.bubbles[size_t(-1 - k)]) {
            const NarrationData& record = *elements.bubbles[size_t(-1 - k)];
            if (record.type < 0 || record.type > 2)
                continue;
            if (engine::GameObject* go = _comicPanel->AddBubble(layer, record)) {
                EnableManipulation(go);
                auto* bubble = go->GetComponent<SpeechElement>();
                // A narration's colour comes from the comic's current subtitle colour, not from
                // its own record.
                if (comic && bubble->type == SpeechElement::Type::Narration && bubble->bubble)
                    bubble->bubble->SetColor(comic->subtitleColor);
                bubbles[size_t(-1 - k)] = bubble;
            }
        }
    }
    // Records that got no element are kept as unshown, so the next capture writes them back
    // instead of losing them. They move behind the shown ones: A, X, B with X unshown is captured
    // as A, B, X.
    for (size_t i = 0; i < stickers.size(); ++i) {
        if (stickers[i])
            _stickerElements.push_back(stickers[i]);
        else if (elements.stickers[i])
            mUnshownStickers.push_back(elements.stickers[i]);
    }
    for (size_t i = 0; i < bubbles.size(); ++i) {
        if (bubbles[i])
            _speechElements.push_back(bubbles[i]);
        else if (elements.bubbles[i])
            mUnshownBubbles.push_back(elements.bubbles[i]);
    }
    UpdateMultitouch();
}

// A field that is not set leaves its part of the editor as it is. Elements go first, so the colour
// pass below reaches the newly built bubbles.
void ScreenEditPanel::ShowFields(const ComicFields& fields) {
    if (fields.elements)
        ShowElements(*fields.elements);
    if (fields.sound) {
        _comicPanel->panelSound = *fields.sound;
        SmartToggle* chosen = nullptr;
        for (const auto& button : _soundButtons) {
            if (button && button->soundEnum == *fields.sound)
                chosen = button->smartToggle();
        }
        // The toggle is set silently and OnSoundChange is then called by hand, also with null when
        // no button carries the sound.
        SetOn(chosen, true);
        OnSoundChange(chosen);
    }
    if (fields.filter)
        ChooseFilter(*fields.filter);
    if (fields.colorSet) {
        if (const ComicData* comic = CurrentComic()) {
            // The colours are read from the comic, while the step only supplies the value that
            // picks the button; the comic must therefore already hold the step's colours.
            ColorCoverOverlay(comic->backgroundColor, comic->subtitleColor);
            for (const auto& bubble : _speechElements) {
                if (bubble && bubble->type == SpeechElement::Type::Narration && bubble->bubble)
                    bubble->bubble->SetColor(comic->subtitleColor);
            }
        }
        for (const auto& button : _colorButtons) {
            if (button && button->smartToggle)
                button->smartToggle->SetIsOnWithoutNotify(button->colorValue == *fields.colorSet);
        }
    }
    if (fields.title) {
        ui::TextBase* title = _asianLocalization ? _asianTitleText.get() : _titleText.get();
        // A title that is set but holds no text clears the field.
        if (title)
            title->SetText(fields.title->value_or(""));
    }
}

// Applies the filter the panel currently holds, after the picture has been copied.
void ScreenEditPanel::ShowPhoto() {
    CopyPicture();
    if (_comicPanel)
        ApplyFilter(_comicPanel->filter());
}
