#pragma once
// The popup in which a child decorates one panel that holds a photo: the photo enlarged and cut to the panel's
// shape, the panel's stickers and bubbles moved onto it to drag, pinch and turn, and a tool bar whose drawers
// add bubbles and stickers and pick the panel's sound, its filter and (on the cover) the comic's colours and
// title. Every way out moves the elements back into the panel and writes them into the panel record; sound,
// filter, colours and title reach the document as soon as they are chosen.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "comic/ColorMap.h"
#include "comic/ComicLimits.h"
#include "comic/EFilter.h"
#include "comic/EPanelSound.h"
#include "comic/FilterMap.h"
#include "comic/NarrationData.h"
#include "comic/PanelSoundMap.h"
#include "comic/StickerData.h"
#include "comic/StickerLibrary.h"
#include "editing/ColorButton.h"
#include "editing/ComicEdit.h"
#include "editing/ComicFields.h"
#include "editing/FilterButton.h"
#include "editing/MultiTouchUIManipulation.h"
#include "editing/PanelSoundButton.h"
#include "editing/StickerButton.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/speech/SpeechLine.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichInputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextBase.h"
#include "presentation/ComicPanel.h"
#include "presentation/SelectionElement.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"
#include "screens/BaseScreen.h"
#include "unlocks/Unlockable.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

class ScreenEditPanel : public BaseScreen {
public:
    static constexpr const char* HAS_EDITED_PANEL = "HasEditedPanel";
    static constexpr const char* HAS_SCROLLED_SOUNDS = "HasScrolledSounds";
    static constexpr const char* DRAWER_STATE = "DrawerState";
    static constexpr const char* TYPE = "Type";
    static constexpr const char* FILTER_OVERLAY_NAME = ComicPanel::FILTER_OVERLAY_NAME;
    // Seconds from opening a drawer to refreshing or wiring its buttons, and from a text choice to typing.
    static constexpr float DRAWER_DELAY = 0.17f;
    static constexpr float TEXT_INPUT_DELAY = 0.25f;
    // Characters a bubble or the cover title takes; more would not fit the bubble.
    static constexpr int TEXT_LIMIT = ComicLimits::TEXT_LIMIT;
    // Rate (per second) at which a drawer eases open or closed.
    static constexpr float DRAWER_RATE = 12.0f;
    // Seconds the "this panel is full" note stays up after a sticker or bubble was refused.
    static constexpr float PANEL_FULL_TIME = 2.5f;
    // Seconds without a new change after which a change made without a finger (the mouse wheel) is a step.
    static constexpr float COMMIT_QUIET = 0.5f;

    enum Drawer { Closed = 0, Text = 1, Sound = 2, Filter = 3, StickerDrawer = 4, TextEntry = 5, Colors = 6 };

    ScreenEditPanel() = default;
    ScreenEditPanel(const ScreenEditPanel& other) = default;

    // Scene-configured parts.
    engine::Ref<ui::RectTransform> m_PictureTemplate;
    engine::Ref<engine::Transform> m_CoverOverlay;
    engine::Ref<ui::Image> m_CoverOverlayFrame;
    engine::Ref<ui::Image> m_CoverOverlaySubtitleFrame;
    engine::Ref<ui::RawImage> m_SnapshotImage;
    engine::Ref<ui::TextBase> m_TitleText;
    engine::Ref<SmartButton> m_CameraButton, m_TextButton, m_SoundButton, m_Filter, m_Sticker, m_ColorButton,
        m_TitleButton, m_DeselectAll, m_Delete, m_SpeakText;
    engine::Ref<SmartToggle> m_SpeechBubbleButton, m_ThoughtBubbleButton, m_NarationBubbleButton;
    engine::Ref<animation::Animator> m_DrawerState;
    engine::Ref<ui::RichInputField> m_TextInputField;
    engine::Ref<ui::InputField> m_AsianInputField;
    engine::Ref<SmartToggle> m_NoSoundButton, m_NoFilterButton, m_NoStickerButton;
    engine::Ref<engine::GameObject> m_SpeechBubble, m_ThoughtBubble, m_NarrationBubble;
    engine::Ref<engine::GameObject> m_TextSelectionBubble;
    engine::Ref<ColorButton> m_ColorButtonTemplate;
    engine::Ref<PanelSoundButton> m_SoundButtonTemplate;
    engine::Ref<StickerButton> m_StickerButtonTemplate;
    engine::Ref<FilterButton> m_FilterButtonTemplate;
    engine::Ref<engine::GameObject> m_StickerElementTemplate;
    engine::Ref<engine::Transform> m_SoundButtonContainer, m_StickerButtonContainer, m_FilterButtonContainer,
        m_ColorButtonContainer;
    // The drawer panels, one per drawer state (index = state; 0 unused); each slides in while its state is set.
    std::vector<engine::Ref<ui::RectTransform>> m_Drawers;
    std::shared_ptr<const PanelSoundMap> m_PanelSoundMap;
    std::shared_ptr<const FilterMap> m_PanelFilterMap;
    std::shared_ptr<const ColorMap> m_ColorMap;
    std::shared_ptr<const StickerLibrary> m_StickerLibrary;
    engine::Ref<ui::ScrollRect> m_PNLSound;
    engine::Ref<engine::GameObject> m_FTUE_MoreSoundArrow;
    // Shown for a moment when the panel holds as many stickers or bubbles as a comic can keep.
    engine::Ref<engine::GameObject> m_PanelFull;
    // Take back the last change of this panel and make it again (greyed when there is none).
    engine::Ref<SmartButton> m_UndoButton, m_RedoButton;
    engine::Ref<ui::TextBase> _titleText, _asianTitleText;

    // Writes the stickers and bubbles back into the panel and tells the edit-comic screen; every exit runs it.
    void SetComicPanel();
    // A locked sticker or sound was tapped: the locked-item popup replaces this one.
    void OnDisabledAsset(Unlockable* unlockable);
    void SelectItem(MultiTouchUIManipulation* go);
    void SelectEnd(MultiTouchUIManipulation* go);
    void CheckCurrentSelection();
    void ClearPanel();
    void SelectTextInput();
    void CloseDrawers();
    void UpdateMultitouch();
    void ClearStickerSelections();
    void ShowSoundPanel();
    void OnSoundChange(SmartToggle* selectedButton);
    void ApplyFilter(EFilter filter);
    void Hide();
    void Track();

    // Undo and redo. Every change the child makes here is one step of the comic's history, recorded when it is
    // complete (a drag when the finger lifts, typing when the text is left); the editor takes back and makes again
    // the steps of its own panel.
    void OnUndo();
    void OnRedo();
    // Records what changed since the last step as one step (nothing when nothing did).
    void CommitChange();
    // Shows undone or redone values on the editor: its stickers and bubbles, drawer choices, cover and title.
    void ShowFields(const ComicFields& fields);
    // Shows the panel's photo again after it was undone or redone.
    void ShowPhoto();
    // The fields this editor can change, as they stand (the stickers and bubbles as the record will hold them).
    ComicFields CaptureFields() const;

    // The record of an element as it stands on the editing layer (as the panel's record will hold it).
    static StickerData RecordOf(StickerElement& sticker);
    static NarrationData RecordOf(SpeechElement& bubble);

    // Read access for tests and scripts.
    ComicPanel* comicPanel() const { return _comicPanel.get(); }
    const std::vector<engine::Ref<StickerElement>>& stickerElements() const { return _stickerElements; }
    const std::vector<engine::Ref<SpeechElement>>& speechElements() const { return _speechElements; }
    MultiTouchUIManipulation* selectedItem() const { return _selectedItem.get(); }
    SpeechElement* selectedSpeechElement() const { return _selectedSpeechElement.get(); }
    SelectionElement* selectionElement() const { return _selectionElement.get(); }
    const std::vector<engine::Ref<StickerButton>>& stickerButtons() const { return _stickerList; }
    const std::vector<engine::Ref<PanelSoundButton>>& soundButtons() const { return _soundButtons; }
    const std::vector<engine::Ref<SmartToggle>>& filterToggles() const { return _filterList; }
    const std::vector<engine::Ref<ColorButton>>& colorButtons() const { return _colorButtons; }
    bool asianLocalization() const { return _asianLocalization; }
    int drawerState() const;
    // The editing layer: the parent of the enlarged picture, where stickers and bubbles live while open.
    engine::Transform* editingLayer() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    void SetDrawer(int state);
    void SetHeader(const std::string& term);
    void EnableDeselect(bool enabled);
    bool IsCover() const;
    ui::InputFieldBase* ActiveInputField() const;

    void InitSoundsPanel();
    void InitTextPanel();
    void InitStickerPanel();
    void InitFilterPanel();
    void InitColorPanel();
    void ShowStickerPanel();
    // Connects the buttons to what they do and sets the two text fields up: their limit, their listeners, and
    // which of them the language shows.
    void AddListeners();
    // Shows the comic's title for the cover (the cover overlay, the title texts, the title and colour buttons) or
    // the panel header for any other panel.
    void SetUpTitleAndCover();
    // Gives the editing layer the shape of the panel's mask (its picture, fill and outline).
    void ShapeEditingLayer();

    void OnBackButton();
    void OnCameraButton();
    void OnTextButton();
    void OnSoundButton();
    void OnFilterButton();
    void OnStickerButton();
    void OnColorButton();
    void OnTitleButton();
    void OnDeselectAll();
    void OnRotateTail();
    void OnInputValueChanged(const std::string& value, bool asian);
    void OnEndEdit();
    // Speaks the bubble being edited, once the speech worker has made its words.
    void OnSpeakText();
    engine::Task<> SpeakWhenMade(std::vector<speech::SpeechLine> lines);

    void AddSticker(StickerButton* button);
    void AddBubble(SpeechElement::Type type);
    // Whether the panel has room for one more sticker (or bubble) that a comic's file keeps; when not, the child
    // is told so.
    bool RoomForOneMore(bool bubble);
    PanelElements CaptureElements(bool withOrder) const;
    // CaptureFields, with the drawing order of the last step kept when only the order differs (an element
    // tapped to the top is no change of the comic).
    ComicFields Settled() const;
    // Puts the live stickers and bubbles into the panel's record as they stand, so that the record (and the
    // recovery file made from it) always holds what the child sees.
    void SyncRecord();
    // Something changed that is not a step yet; the recovery file is told.
    void MarkLiveChange();
    // Records the change under way once nothing has touched it for a moment (and no text is being typed).
    void CommitWhenQuiet();
    void ShowElements(const PanelElements& elements);
    bool CanTake(const ComicEdit* step, bool undo) const;
    // Undoes (or redoes) the next step when it is this panel's.
    void TakeStep(bool undo);
    void UpdateUndoButtons();
    // Whether this editor is the top popup, where the undo keys act.
    bool OnTop() const;
    void SelectSound(PanelSoundButton* button);
    void ChooseFilter(EFilter filter);
    // Whether the filter catalogue offers None as a button of its own.
    bool NoneHasButton() const;
    // The panel's filter as the drawer shows it: None for a filter this app does not know.
    EFilter ShownFilter() const;
    void ChooseColorSet(ColorButton* button);
    void MoveElementsIn();
    // The element's manipulation component (added when a loaded element has none), switched on.
    MultiTouchUIManipulation* EnableManipulation(engine::GameObject* element);
    void CopyPicture();
    void AnimateDrawers();
    // While the on-screen keyboard is up, raises the picture just enough that the bubble being typed stays above it.
    void KeepTypedBubbleAboveKeyboard();
    // Colours the cover frames of the popup and keeps the title readable on them.
    void ColorCoverOverlay(engine::Color main, engine::Color secondary);

    engine::Ref<ComicPanel> _comicPanel;
    std::vector<engine::Ref<StickerElement>> _stickerElements;
    std::vector<engine::Ref<SpeechElement>> _speechElements;
    engine::Ref<MultiTouchUIManipulation> _selectedItem;
    engine::Ref<SpeechElement> _selectedSpeechElement;
    engine::Ref<SelectionElement> _selectionElement;
    engine::Ref<ui::TextBase> _speechText, _asianSpeechText;
    engine::Ref<ui::TextBase> _coverRealText, _coverAsianRealText;
    bool _manipulating = false;
    bool _asianLocalization = false;
    std::vector<engine::Ref<SmartToggle>> m_SoundsButtonList;
    std::vector<engine::Ref<PanelSoundButton>> _soundButtons;
    std::vector<engine::Ref<SmartToggle>> _filterList;
    std::vector<engine::Ref<ColorButton>> _colorButtons;
    std::vector<engine::Ref<StickerButton>> _stickerList;
    bool _stickersSetup = false;
    // Records of a damaged or newer file that this app cannot show; they are written back untouched.
    std::vector<std::shared_ptr<StickerData>> mUnshownStickers;
    std::vector<std::shared_ptr<NarrationData>> mUnshownBubbles;
    bool mWrittenBack = false;
    ComicFields mCommitted;     // the fields as the last step (or the opening) left them
    bool mUncommitted = false;  // a change is under way that is not a step yet
    float mLastLiveChange = 0;  // game time of its latest part
    float mKeyboardLift = 0;    // screen pixels the picture is raised by for the on-screen keyboard
    engine::Vector2 mPictureHome;
    // A sticker or bubble took hold of a finger since the screen was last free of touches: another finger of
    // that gesture lifted on the catch-all is part of it, not a tap that clears the selection.
    bool mElementGesture = false;
};
