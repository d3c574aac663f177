/*
 * Lets the child edit one panel by lifting its stickers and speech bubbles out of the comic into
 * an editing layer over a copy of the picture, and putting them back on leaving. OnInit finds the
 * panel, prepares the tools, moves the elements in and takes the starting state that later changes
 * are measured against. Touches go through SelectItem and SelectEnd, typing through
 * OnInputValueChanged and OnEndEdit, and CommitChange closes each action as a step. Drawers are
 * driven by one integer, which AnimateDrawers follows each frame. SetComicPanel must run on every
 * way out that keeps the panel, since until then its elements live here.
 */
#include "editing/ScreenEditPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "analytics/KorvelTracking.h"
#include "comic/ComicManager.h"
#include "comic/ContentCatalogues.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/ScreenEditComic.h"
#include "editing/UndoButtons.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Material.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/PanelShape.h"
#include "presentation/ReadableInk.h"
#include "screens/PopupNavigation.h"
#include "screens/ScreenManager.h"

namespace {

// A listener function that lives as long as `target`.
template <class... A, class F>
engine::Delegate<A...> Bind(engine::Object* target, F fn, const char* name) {
    return engine::Delegate<A...>::Lambda(std::function<void(A...)>(std::move(fn)), target, name);
}

constexpr const char* kEditComicName = "SCREEN_EditComic";
constexpr const char* kTitleText = "UI/SCREEN/EditPanel/Title_Text";
constexpr const char* kTitleSound = "UI/SCREEN/EditPanel/Title_Sound";
constexpr const char* kTitleFilter = "UI/SCREEN/EditPanel/Title_Filter";
constexpr const char* kTitleSticker = "UI/SCREEN/EditPanel/Title_Sticker";
constexpr const char* kTitlePanel = "UI/SCREEN/EditPanel/Title_Panel";
constexpr const char* kTitleCover = "UI/SCREEN/EditPanel/Title_Cover";
constexpr const char* kComicTitle = "UI/SCREEN/EditComic/Title";
constexpr const char* kTakePictureTitle = "UI/SCREEN/TakePicture/Title";

std::string Tr(const char* term) {
    return localization::LocalizationManager::GetTranslation(term);
}

// Null when no comic manager exists, so callers can run without one.
ComicData* CurrentComic() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
}

// The local placement is read before the move and written again after it, so the element has the
// same coordinates under its new parent. That shows the same place because the editing layer keeps
// the panel's units (see CopyPicture). Of the rotation, just the turn around z is carried over.
void MoveInto(engine::Transform* element, engine::Transform* parent) {
    const engine::Vector3 position = element->localPosition();
    const engine::Vector3 scale = element->localScale();
    const float rotation = element->localEulerAngles().z;
    element->SetParent(parent, false);
    element->SetLocalPosition(position);
    element->SetLocalScale(scale);
    element->SetLocalRotation(rotation);
}

// Moves each element beside the panel's picture (keeping its local values), switches its manipulation off and
// records it.
template <class Record, class Element>
std::vector<std::shared_ptr<Record>> WriteBack(const std::vector<engine::Ref<Element>>& elements,
                                               engine::Transform* area) {
    std::vector<std::shared_ptr<Record>> records;
    for (const auto& ref : elements) {
        Element* element = ref.get();
        if (!element)
            continue;
        // Without an area the element stays where it is but is still recorded. MoveInto keeps
        // local values, so the record reads the same either way.
        if (area)
            MoveInto(element->transform(), area);
        if (auto* touch = element->template GetComponent<MultiTouchUIManipulation>())
            touch->SetEnabled(false);
        records.push_back(std::make_shared<Record>(ScreenEditPanel::RecordOf(*element)));
    }
    return records;
}

// The placement every element records.
template <class Record>
Record Placed(const engine::Transform* t) {
    Record record;
    record.positionX = t->localPosition().x;
    record.positionY = t->localPosition().y;
    record.scaleX = t->localScale().x;
    record.scaleY = t->localScale().y;
    // Brings the angle into the range from 0 to 360: -30 is recorded as 330, and 725 as 5.
    float a = std::fmod(t->localEulerAngles().z, 360.0f);
    record.rotation = a < 0 ? a + 360.0f : a;
    return record;
}

void SetToggle(SmartToggle* toggle, bool on) {
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

// The sticker is recorded by its index in the sticker library, the same index MoveElementsIn
// checks with At.
StickerData ScreenEditPanel::RecordOf(StickerElement& sticker) {
    auto record = Placed<StickerData>(sticker.transform());
    record.sticker = sticker.index;
    return record;
}

NarrationData ScreenEditPanel::RecordOf(SpeechElement& bubble) {
    auto record = Placed<NarrationData>(bubble.transform());
    record.text = bubble.text();
    record.type = static_cast<int32_t>(bubble.type);
    record.tail = bubble.tailPosition;
    return record;
}

void ScreenEditPanel::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void ScreenEditPanel::Start() {
    BaseScreen::Start();
    // The header shows the bubble title until the init chooses the panel or cover title.
    if (m_TitleText && m_TitleText->text().empty())
        SetHeader(kTitleText);
}

// The parent of the snapshot picture is the layer that holds the elements during editing. It is
// null without a picture, and the callers then leave the elements alone.
engine::Transform* ScreenEditPanel::editingLayer() const {
    return m_SnapshotImage ? m_SnapshotImage->transform()->parent() : nullptr;
}

// The animator's integer is the one place where the open drawer is stored. Without a controller
// this reads 0 and SetDrawer does nothing, so AnimateDrawers treats every drawer as closed.
int ScreenEditPanel::drawerState() const {
    return m_DrawerState && m_DrawerState->hasController() ? m_DrawerState->GetInteger(DRAWER_STATE) : 0;
}

void ScreenEditPanel::SetDrawer(int state) {
    if (m_DrawerState && m_DrawerState->hasController())
        m_DrawerState->SetInteger(DRAWER_STATE, state);
}

void ScreenEditPanel::SetHeader(const std::string& term) {
    if (m_TitleText)
        m_TitleText->SetText(localization::LocalizationManager::GetTranslation(term));
}

void ScreenEditPanel::EnableDeselect(bool enabled) {
    if (m_DeselectAll)
        m_DeselectAll->SetEnabled(enabled);
}

// Any missing link, from the panel to its page, counts as not being the cover.
bool ScreenEditPanel::IsCover() const {
    return _comicPanel && _comicPanel->m_ComicPage && _comicPanel->m_ComicPage->currentLayout == EComicLayouts::Cover;
}

// Both text fields exist side by side; the one that suits the language's font is used. The result
// can be null, so callers check it.
ui::InputFieldBase* ScreenEditPanel::ActiveInputField() const {
    if (_asianLocalization)
        return m_AsianInputField.get();
    return m_TextInputField.get();
}

void ScreenEditPanel::OnInit(const std::any& aParameter) {
    bool panelGone = false;
    _comicPanel = ComicPanel::FromScreenParameter(aParameter, &panelGone);
    if (panelGone) {
        // Its comic closed in the frame the panel was tapped: there is nothing to edit, so the popup goes again.
        engine::Debug::LogWarning("The panel editor was opened for a panel that is gone; it closes");
        // Marks the popup as having nothing to write back, so a back press before it closes does
        // not run OnBackButton.
        mWrittenBack = true;
        // Closing waits for a timer of zero instead of hiding the popup from inside its own init.
        Invoke("ClosePanelGone", 0, [this] { Hide(); });
        return;
    }
    _asianLocalization =
        QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->asianFontRequired;
    // Catalogues that were already set are kept; the shared ones fill the gaps.
    if (!m_PanelSoundMap)
        m_PanelSoundMap = ContentCatalogues::Shared().sounds;
    if (!m_PanelFilterMap)
        m_PanelFilterMap = ContentCatalogues::Shared().filters;
    if (!m_ColorMap)
        m_ColorMap = ContentCatalogues::Shared().colors;
    if (!m_StickerLibrary)
        m_StickerLibrary = ComicManager::IsInstantiated() ? ComicManager::Instance()->stickerLibrary
                                                          : ContentCatalogues::Shared().stickers;

    ScreenManager* screens = ScreenManager::Instance();
    // The first-time popup needs both an unset flag and a registered screen; without the screen
    // the editor simply opens without it.
    if (engine::PlayerPrefs::GetInt(HAS_EDITED_PANEL, -1) < 1 &&
        screens->m_ScreenMap.ContainsKey(EScreen::Popup_FTUEEditPanel) &&
        screens->m_ScreenMap[EScreen::Popup_FTUEEditPanel].m_Screen) {
        screens->ShowWithParameter(EScreen::Popup_FTUEEditPanel, _comicPanel, EScreenHistory::None);
    }

    if (m_TextSelectionBubble && editingLayer()) {
        engine::GameObject* frame = engine::Object::Instantiate(m_TextSelectionBubble.get(), editingLayer());
        frame->SetActive(true);
        _selectionElement = frame->GetComponent<SelectionElement>();
        // One frame serves whichever element is selected. It starts hidden, and
        // CheckCurrentSelection shows it.
        frame->SetActive(false);
    }

    InitSoundsPanel();
    InitTextPanel();
    InitStickerPanel();
    InitFilterPanel();
    InitColorPanel();

    if (m_Delete)
        m_Delete->gameObject()->SetActive(false);
    // Emptied before MoveElementsIn fills them with the elements of this panel.
    _stickerElements.clear();
    _speechElements.clear();

    AddListeners();
    if (m_FTUE_MoreSoundArrow && engine::PlayerPrefs::GetInt(HAS_SCROLLED_SOUNDS, -1) > 0)
        m_FTUE_MoreSoundArrow->SetActive(false);
    SetUpTitleAndCover();

    // The elements come in before UpdateMultitouch below, because it attaches its listeners to the
    // manipulation components that MoveElementsIn adds or enables. The selection frame must exist
    // already, since CopyPicture resizes its rotate button.
    MoveElementsIn();
    CopyPicture();
    if (ComicData* comic = CurrentComic())
        ColorCoverOverlay(comic->backgroundColor, comic->subtitleColor);
    if (_comicPanel)
        ApplyFilter(_comicPanel->filter());

    ShapeEditingLayer();
    UpdateMultitouch();
    SetDrawer(Closed);
    // Captured last, with the elements and the title in place, so that setting up belongs to the
    // starting state and not to the child's first change.
    mCommitted = CaptureFields();
    mUncommitted = false;
}

void ScreenEditPanel::AddListeners() {
    if (m_BackBtn) {
        // Earlier listeners are dropped, so that a press runs OnBackButton alone, with its
        // write-back.
        m_BackBtn->onClick.RemoveAllListeners();
        m_BackBtn->onClick.AddListener(this, &ScreenEditPanel::OnBackButton);
    }
    if (m_CameraButton)
        m_CameraButton->onClick.AddListener(this, &ScreenEditPanel::OnCameraButton);
    if (m_TextButton)
        m_TextButton->onClick.AddListener(this, &ScreenEditPanel::OnTextButton);
    if (m_SoundButton)
        m_SoundButton->onClick.AddListener(this, &ScreenEditPanel::OnSoundButton);
    if (m_Filter)
        m_Filter->onClick.AddListener(this, &ScreenEditPanel::OnFilterButton);
    if (m_Sticker)
        m_Sticker->onClick.AddListener(this, &ScreenEditPanel::OnStickerButton);
    if (m_UndoButton)
        m_UndoButton->onClick.AddListener(this, &ScreenEditPanel::OnUndo);
    if (m_RedoButton)
        m_RedoButton->onClick.AddListener(this, &ScreenEditPanel::OnRedo);

    // Both fields are wired with the same limit, but just the one for the language is active. The
    // bool passed on tells OnInputValueChanged which field spoke.
    if (m_TextInputField) {
        m_TextInputField->characterLimit = TEXT_LIMIT;
        m_TextInputField->onValueChanged.AddListener(Bind<std::string>(
            this, [this](std::string v) { OnInputValueChanged(v, false); }, "Rich"));
        m_TextInputField->onEndEdit.AddListener(Bind<std::string>(
            this, [this](std::string) { OnEndEdit(); }, "RichEnd"));
        m_TextInputField->gameObject()->SetActive(!_asianLocalization);
    }
    if (m_AsianInputField) {
        m_AsianInputField->characterLimit = TEXT_LIMIT;
        m_AsianInputField->onValueChanged.AddListener(Bind<std::string>(
            this, [this](std::string v) { OnInputValueChanged(v, true); }, "Plain"));
        m_AsianInputField->onEndEdit.AddListener(Bind<std::string>(
            this, [this](std::string) { OnEndEdit(); }, "PlainEnd"));
        m_AsianInputField->gameObject()->SetActive(_asianLocalization);
    }

    if (m_DeselectAll)
        m_DeselectAll->onClick.AddListener(this, &ScreenEditPanel::OnDeselectAll);
    if (m_Delete)
        m_Delete->onClick.AddListener(this, &ScreenEditPanel::ClearPanel);
    if (m_TitleButton)
        m_TitleButton->onClick.AddListener(this, &ScreenEditPanel::OnTitleButton);
    if (m_SpeakText)
        m_SpeakText->onClick.AddListener(this, &ScreenEditPanel::OnSpeakText);
}

// Brings the popup's title in line with the cover's and shows the title and colour tools for the
// cover alone. Which of the two title texts is used follows the same font choice as the input
// fields.
void ScreenEditPanel::SetUpTitleAndCover() {
    ui::TextBase* activeTitle = _asianLocalization ? _asianTitleText.get() : _titleText.get();
    if (activeTitle && activeTitle->text().empty())
        activeTitle->SetText(Tr(kComicTitle));
    if (IsCover()) {
        if (m_CoverOverlay)
            m_CoverOverlay->gameObject()->SetActive(true);
        if (m_DrawerState && m_DrawerState->hasController())
            m_DrawerState->SetInteger(TYPE, 1);
        if (auto* cover = _comicPanel->m_ComicPage->GetComponentInChildren<ComicCover>(true)) {
            _coverRealText = cover->coverText;
            _coverAsianRealText = cover->coverAsianText;
        }
        ui::TextBase* coverTitle = _asianLocalization ? _coverAsianRealText.get() : _coverRealText.get();
        if (activeTitle && coverTitle) {
            // The take-picture wording on the cover stands for a comic without a name yet, so both
            // the popup and the cover get the default title. Any other text is the child's title
            // and is copied from the cover into the popup.
            if (coverTitle->text() == Tr(kTakePictureTitle)) {
                activeTitle->SetText(Tr(kComicTitle));
                coverTitle->SetText(activeTitle->text());
            } else {
                activeTitle->SetText(coverTitle->text());
            }
        }
        if (_titleText)
            _titleText->gameObject()->SetActive(!_asianLocalization);
        if (_asianTitleText)
            _asianTitleText->gameObject()->SetActive(_asianLocalization);
        SetHeader(kComicTitle);
    } else {
        SetHeader(kTitlePanel);
        if (m_CoverOverlay)
            m_CoverOverlay->gameObject()->SetActive(false);
        if (m_DrawerState && m_DrawerState->hasController())
            m_DrawerState->SetInteger(TYPE, 0);
    }
    if (m_TitleButton)
        m_TitleButton->gameObject()->SetActive(IsCover());
    if (m_ColorButton)
        m_ColorButton->gameObject()->SetActive(IsCover());
}

// Gives the editing layer the look of the panel's own picture mask, so the preview has the panel's
// shape. The outline is copied when both images are PanelShape; otherwise the sprite and image
// type have to do.
void ScreenEditPanel::ShapeEditingLayer() {
    if (!_comicPanel || !editingLayer())
        return;
    auto* layerImage = editingLayer()->gameObject()->GetComponent<ui::Image>();
    for (ui::Image* image : _comicPanel->GetComponentsInChildren<ui::Image>(true)) {
        if (image->gameObject()->name != "MASK_Picture" || !layerImage)
            continue;
        layerImage->SetSprite(image->sprite());
        layerImage->type = image->type;
        auto* from = dynamic_cast<PanelShape*>(image);
        if (auto* to = dynamic_cast<PanelShape*>(layerImage); from && to)
            to->outline = from->outline;
    }
}

// Takes the active stickers and bubbles out of the panel into the editing layer. Until
// SetComicPanel moves them back, the panel itself does not hold them and these lists are the way
// to reach them.
void ScreenEditPanel::MoveElementsIn() {
    if (!_comicPanel || !editingLayer())
        return;
    engine::Transform* layer = editingLayer();
    for (StickerElement* sticker : _comicPanel->GetComponentsInChildren<StickerElement>(false)) {
        _stickerElements.emplace_back(sticker);
        MoveInto(sticker->transform(), layer);
        EnableManipulation(sticker->gameObject());
    }
    for (SpeechElement* bubble : _comicPanel->GetComponentsInChildren<SpeechElement>(false)) {
        _speechElements.emplace_back(bubble);
        MoveInto(bubble->transform(), layer);
        EnableManipulation(bubble->gameObject());
    }
    // Records the panel could not show (a damaged or newer file) go back into the record as they were.
    mUnshownStickers.clear();
    // Both lists are emptied first, since SetComicPanel appends whatever they hold to the panel's
    // records.
    mUnshownBubbles.clear();
    if (!_comicPanel->data)
        return;
    for (const auto& record : _comicPanel->data->stickerList) {
        if (record && (!m_StickerLibrary || !m_StickerLibrary->At(record->sticker)))
            mUnshownStickers.push_back(record);
    }
    for (const auto& record : _comicPanel->data->narrationList) {
        // Bubble types run from 0 to 2. A record with type 3 is set aside here, while one with
        // type 2 is expected among the elements moved in above.
        if (record && (record->type < 0 || record->type > 2))
            mUnshownBubbles.push_back(record);
    }
}

// Makes an element react to touch, reusing its manipulation component if it has one, as it does
// when the panel is edited a second time.
MultiTouchUIManipulation* ScreenEditPanel::EnableManipulation(engine::GameObject* element) {
    auto* touch = element->GetComponent<MultiTouchUIManipulation>();
    if (!touch)
        touch = element->AddComponent<MultiTouchUIManipulation>();
    if (!touch->m_RaycastTarget) {
        // A bubble is touched on its IMG_Bubble picture, other elements on their own image. A
        // target that is already set is left alone.
        ui::Graphic* target = element->GetComponent<ui::Image>();
        if (engine::Transform* picture = element->transform()->Find("IMG_Bubble"))
            target = picture->gameObject()->GetComponent<ui::Image>();
        touch->m_RaycastTarget = target;
    }
    if (touch->m_RaycastTarget)
        touch->m_RaycastTarget->SetRaycastTarget(true);
    touch->SetEnabled(true);
    return touch;
}

// Shows the panel's picture in the popup at the panel's own size, scaled as a whole. Elements can
// then keep their local coordinates on the way in and out.
void ScreenEditPanel::CopyPicture() {
    if (!_comicPanel)
        return;
    auto* panelRect = dynamic_cast<ui::RectTransform*>(_comicPanel->transform());
    engine::Vector2 size{0, 0};
    if (auto* mask = _comicPanel->transform()->Find("PNL_Scale/MASK_Picture")) {
        if (auto* rt = dynamic_cast<ui::RectTransform*>(mask)) {
            const engine::Rect r = rt->rect();
            size = {r.width, r.height};
        }
    } else if (panelRect) {
        const engine::Rect r = panelRect->rect();
        size = {r.width, r.height};
    }
    if (m_PictureTemplate && size.x > 0 && size.y > 0) {
        // The picture keeps the panel's own units (so elements keep their places) and is scaled up to fill the
        // preview area.
        const engine::Vector2 room =
            m_PictureTemplate->transform()->parent()
                ? static_cast<ui::RectTransform*>(m_PictureTemplate->transform()->parent())->rect().size()
                : size;
        m_PictureTemplate->SetSizeDelta(size);
        // The smaller ratio keeps the whole picture inside the room: a 300 by 250 panel in a 600
        // by 400 room gives 2 and 1.6, so it is drawn at 1.6.
        const float scale = std::min(room.x / size.x, room.y / size.y);
        m_PictureTemplate->SetLocalScale({scale, scale, 1});
        // The frame's rotate button stays big enough for a child's finger on a picture drawn smaller than its panel.
        if (_selectionElement && _selectionElement->m_RotateButton && scale > 0) {
            // Cancels a reduction but never shrinks the button: at a scale of 0.5 it grows to 2,
            // at 1.6 it stays at 1.
            const float grow = std::max(1.0f, 1.0f / scale);
            _selectionElement->m_RotateButton->transform()->SetLocalScale({grow, grow, 1});
        }
    }
    ui::RawImage* source = _comicPanel->snapshotImage();
    if (!m_SnapshotImage || !source)
        return;
    // The material is a copy, so a filter changed on it here does not touch the panel's material.
    // The texture is the panel's own.
    if (source->material())
        m_SnapshotImage->SetMaterial(engine::Object::New<graphics::Material>(*source->material()));
    m_SnapshotImage->SetTexture(source->texture());
    auto* from = source->GetComponent<ui::AspectRatioFitter>();
    if (auto* to = m_SnapshotImage->GetComponent<ui::AspectRatioFitter>(); from && to) {
        // The ratio is copied from the panel's fitter and applied at once, so the picture does not
        // show one frame with the template's proportions.
        to->SetAspectRatio(from->aspectRatio());
        to->UpdateRect();
    }
}

// Connects every element in the layer, inactive ones too. Each listener is removed before it is
// added, so this can run again after new elements arrive without a touch being reported twice.
void ScreenEditPanel::UpdateMultitouch() {
    engine::Transform* layer = editingLayer();
    if (!layer)
        return;
    for (MultiTouchUIManipulation* touch :
         layer->gameObject()->GetComponentsInChildren<MultiTouchUIManipulation>(true)) {
        const engine::Delegate<MultiTouchUIManipulation*> begin(this, &ScreenEditPanel::SelectItem, "SelectItem");
        const engine::Delegate<MultiTouchUIManipulation*> end(this, &ScreenEditPanel::SelectEnd, "SelectEnd");
        touch->onManipulationBegin.RemoveListener(begin);
        touch->onManipulationBegin.AddListener(begin);
        touch->onManipulationEnd.RemoveListener(end);
        touch->onManipulationEnd.AddListener(end);
    }
}

// ---- Tool bar ----

void ScreenEditPanel::OnBackButton() {
    Hide();
    Track();
    // _comicPanel is still needed after Hide, for putting the elements and their records back.
    SetComicPanel();
}

void ScreenEditPanel::OnCameraButton() {
    Hide();
    // The elements go back before the camera popup opens, because it is given the same panel and
    // must find it complete.
    SetComicPanel();
    if (QuillmoorComicMakerApp::IsInstantiated())
        QuillmoorComicMakerApp::Instance()->previousScreen = TemplateName();
    ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_TakePicture, _comicPanel, EScreenHistory::None);
}

// CloseDrawers comes first in the tool buttons that call it: it ends any typing and resets the
// header, so the drawer and title chosen after it are the ones that stay.
void ScreenEditPanel::OnTextButton() {
    CloseDrawers();
    SetDrawer(Text);
    SetHeader(kTitleText);
    EnableDeselect(true);
}

void ScreenEditPanel::OnSoundButton() {
    CloseDrawers();
    SetDrawer(Sound);
    EnableDeselect(true);
    SetHeader(kTitleSound);
    // The content is shown after a delay, once the drawer has begun to move.
    Invoke("ShowSoundPanel", DRAWER_DELAY, [this] { ShowSoundPanel(); });
}

void ScreenEditPanel::OnFilterButton() {
    CloseDrawers();
    SetDrawer(Filter);
    SetHeader(kTitleFilter);
    EnableDeselect(true);
}

void ScreenEditPanel::OnStickerButton() {
    CloseDrawers();
    SetDrawer(StickerDrawer);
    // The sticker buttons need setting up once; after that the drawer opens with what it has.
    if (!_stickersSetup)
        Invoke("ShowStickerPanel", DRAWER_DELAY, [this] { ShowStickerPanel(); });
    SetHeader(kTitleSticker);
    EnableDeselect(true);
}

void ScreenEditPanel::OnColorButton() {
    SetDrawer(Closed);
    SetDrawer(Colors);
    ComicData* comic = CurrentComic();
    // All colour toggles go off, then the one matching the comic's colour set goes on. SetToggle
    // raises no event, so opening the drawer does not itself choose a colour.
    for (const auto& button : _colorButtons)
        SetToggle(button ? button->smartToggle.get() : nullptr, false);
    for (const auto& button : _colorButtons) {
        if (button && comic && button->colorValue == comic->colorSet)
            SetToggle(button->smartToggle.get(), true);
    }
    EnableDeselect(true);
}

// Starts typing into the cover title through the same input field the bubbles use. The change
// before it is committed first, so that the title becomes a step of its own.
void ScreenEditPanel::OnTitleButton() {
    CommitChange();
    // With no bubble selected, the typed text goes to the title alone; otherwise
    // OnInputValueChanged would write it into the bubble as well.
    _selectedSpeechElement = nullptr;
    SetDrawer(TextEntry);
    ui::TextBase* title = _asianLocalization ? _asianTitleText.get() : _titleText.get();
    if (title) {
        // A title of blanks or the default wording is emptied, so the child need not delete it
        // first.
        if (title->text().find_first_not_of(" \t\n") == std::string::npos || title->text() == Tr(kComicTitle))
            title->SetText("");
        // The title becomes the typing target. OnInputValueChanged recognises it by comparing the
        // target with the title text, and then updates the cover and the comic's name too.
        if (_asianLocalization)
            _asianSpeechText = title;
        else
            _speechText = title;
        // The field is filled without an event, so loading the old text does not count as typing.
        if (ui::InputFieldBase* field = ActiveInputField())
            field->SetTextWithoutNotify(title->text());
    }
    SelectTextInput();
    EnableDeselect(true);
}

void ScreenEditPanel::OnDeselectAll() {
    // A touch that began on an element can end over the deselect area. Such a touch must not drop
    // the selection it has just made, so it is ignored until Update sees no fingers left.
    if (mElementGesture)
        return;
    if (m_DeselectAll) {
        m_DeselectAll->transform()->SetAsFirstSibling();
        m_DeselectAll->SetEnabled(false);
    }
    CloseDrawers();
    _selectedItem = nullptr;
    _selectedSpeechElement = nullptr;
    if (m_Delete)
        m_Delete->gameObject()->SetActive(false);
    CheckCurrentSelection();
}

// Returns to the plain state: no drawer, no marked colour, the panel or cover header and no text
// field in focus. The selected element is left as it is.
void ScreenEditPanel::CloseDrawers() {
    SetDrawer(Closed);
    for (const auto& button : _colorButtons)
        SetToggle(button ? button->smartToggle.get() : nullptr, false);
    SetHeader(IsCover() ? kTitleCover : kTitlePanel);
    if (ui::InputFieldBase* field = ActiveInputField(); field && field->isFocused())
        field->DeactivateInputField();
}

// ---- Selection ----

void ScreenEditPanel::SelectItem(MultiTouchUIManipulation* go) {
    // Typing ends where a touch begins.
    CommitChange();
    // Stays set until Update finds no touches, and blocks OnDeselectAll for that long.
    mElementGesture = true;
    _selectedSpeechElement = nullptr;
    if (!go)
        return;
    auto* bubble = go->GetComponent<SpeechElement>();
    // The first touch selects a bubble, and a further touch on the selected one opens its text.
    // Stickers have no text and go on to the ordinary selection below.
    if (bubble && _selectedItem.get() == go) {
        _selectedSpeechElement = bubble;
        ui::InputFieldBase* field = ActiveInputField();
        if (_asianLocalization) {
            _asianSpeechText = bubble->aText;
            bubble->SetAsainText();
        } else {
            _speechText = bubble->rText;
            bubble->SetRomanText();
        }
        // A bubble holding a single space counts as empty, so the field opens empty and not with a
        // blank in front of the cursor.
        if (field)
            field->SetTextWithoutNotify(bubble->text() == " " ? "" : bubble->text());
        SetDrawer(TextEntry);
        SelectTextInput();
        return;
    }
    // While one element is being moved, a second finger on another does not take the selection
    // over; SelectEnd clears the flag.
    if (_manipulating)
        return;
    _manipulating = true;
    go->transform()->SetAsLastSibling();
    _selectedItem = go;
    // CheckCurrentSelection leaves a frame alone that already has a destination when a sticker is
    // selected. Clearing it here lets the frame move on to the new element.
    if (_selectionElement)
        _selectionElement->destinationElement = nullptr;
    if (m_Delete)
        m_Delete->gameObject()->SetActive(true);
    EnableDeselect(true);
    CloseDrawers();
    CheckCurrentSelection();
}

void ScreenEditPanel::SelectEnd(MultiTouchUIManipulation* go) {
    (void)go;
    // The next touch may select again, and everything done in this gesture is committed together.
    _manipulating = false;
    CommitChange();
}

// Ties the selection frame to _selectedItem, or hides it when nothing is selected. Code that
// changes the selection calls this or clears the frame itself.
void ScreenEditPanel::CheckCurrentSelection() {
    SelectionElement* frame = _selectionElement.get();
    if (!frame)
        return;
    MultiTouchUIManipulation* item = _selectedItem.get();
    if (!item) {
        if (frame->gameObject()->activeSelf()) {
            frame->destinationElement = nullptr;
            frame->gameObject()->SetActive(false);
        }
        return;
    }
    auto* bubble = item->GetComponent<SpeechElement>();
    const bool isSticker = item->GetComponent<StickerElement>() != nullptr;
    if (isSticker && frame->destinationElement)
        return;
    // The frame goes to the front first and the item after it, which leaves the frame directly
    // behind its item and both in front of the rest.
    frame->transform()->SetAsLastSibling();
    item->transform()->SetAsLastSibling();
    frame->gameObject()->SetActive(true);
    frame->destinationElement = dynamic_cast<ui::RectTransform*>(item->transform());
    // Run by hand so that the frame sits around the item at once and does not wait for its next
    // frame.
    frame->Update();
    // The rotate button is for speech and thought bubbles; narration boxes and stickers do not get
    // it.
    const bool turns = bubble && bubble->type != SpeechElement::Type::Narration;
    if (frame->m_RotateButton)
        frame->m_RotateButton->gameObject()->SetActive(turns);
}

// Deletes the selected element, not the whole panel. Pending changes are committed before and the
// deletion after, which makes it a step of its own.
void ScreenEditPanel::ClearPanel() {
    MultiTouchUIManipulation* item = _selectedItem.get();
    if (!item)
        return;
    CommitChange();
    if (m_Delete)
        m_Delete->gameObject()->SetActive(false);
    auto clearFrame = [this] {
        _selectedItem = nullptr;
        _selectedSpeechElement = nullptr;
        if (_selectionElement) {
            _selectionElement->destinationElement = nullptr;
            _selectionElement->gameObject()->SetActive(false);
        }
    };
    if (auto* sticker = item->GetComponent<StickerElement>()) {
        // The search runs from the newest element back. A reverse iterator's base lies one past
        // its element, so for index 1 of 3 the next iterator's base is index 1 itself, the one to
        // erase. The loop has to stop there because the erase invalidates the iterators.
        for (auto it = _stickerElements.rbegin(); it != _stickerElements.rend(); ++it) {
            if (it->get() == sticker) {
                _stickerElements.erase(std::next(it).base());
                break;
            }
        }
        engine::Object::Destroy(sticker->gameObject());
        clearFrame();
        CommitChange();
        return;
    }
    if (auto* bubble = item->GetComponent<SpeechElement>()) {
        for (auto it = _speechElements.rbegin(); it != _speechElements.rend(); ++it) {
            if (it->get() == bubble) {
                _speechElements.erase(std::next(it).base());
                break;
            }
        }
        // The text targets may belong to this bubble. They are cleared before it is destroyed, so
        // closing the text field in CloseDrawers has nothing left to write to.
        _speechText = nullptr;
        _asianSpeechText = nullptr;
        engine::Object::Destroy(bubble->gameObject());
        clearFrame();
        CloseDrawers();
        CommitChange();
        return;
    }
    clearFrame();
    CheckCurrentSelection();
}

// ---- Text entry ----

void ScreenEditPanel::SelectTextInput() {
    ui::InputFieldBase* field = ActiveInputField();
    if (!field)
        return;
    field->MoveTextEnd();
    // A request still waiting is withdrawn, so quick taps lead to one activation, timed from the
    // last tap.
    CancelInvoke("ActivateInput");
    // The field is looked up again when the delay is over and not kept from now. Focus goes to it
    // before it is activated, and the cursor is put at the end once more afterwards.
    Invoke("ActivateInput", TEXT_INPUT_DELAY, [this] {
        if (ui::InputFieldBase* f = ActiveInputField()) {
            if (ui::EventSystem* events = ui::EventSystem::current())
                events->SetSelectedGameObject(f->gameObject());
            f->ActivateInputField();
            f->MoveTextEnd();
        }
    });
}

// Follows each typed character into the text being edited. Without a target, as after OnEndEdit,
// the value is ignored, and so is one from the field of the other font.
void ScreenEditPanel::OnInputValueChanged(const std::string& value, bool asian) {
    if (asian != _asianLocalization)
        return;
    engine::Ref<ui::TextBase>& target = asian ? _asianSpeechText : _speechText;
    if (!target)
        return;
    if (_selectedSpeechElement)
        _selectedSpeechElement->SetText(value);
    target->SetText(value);
    ui::TextBase* title = asian ? _asianTitleText.get() : _titleText.get();
    // Bubble text is done here; it reaches the panel's records on write-back. A title goes further
    // with every character, into the label on the cover and the comic's story name.
    if (target.get() != title)
        return;
    MarkLiveChange();
    if (ui::TextBase* cover = asian ? _coverAsianRealText.get() : _coverRealText.get())
        cover->SetText(value);
    if (ComicData* comic = CurrentComic())
        comic->SetStoryName(value);
}

void ScreenEditPanel::OnEndEdit() {
    // Without targets, a late value from the field no longer reaches the text.
    _speechText = nullptr;
    _asianSpeechText = nullptr;
    // One typing session is one step.
    CommitChange();
}

// ---- Write-back and exits ----

void ScreenEditPanel::SetComicPanel() {
    if (!_comicPanel)
        return;
    // Committed while the elements are still in the editing layer and the lists are full.
    CommitChange();
    engine::Transform* area = nullptr;
    // The elements go beside the panel's picture, or beside its icon when it has none. With
    // neither they stay where they are and are still recorded.
    if (engine::GameObject* picture = _comicPanel->deviceCamera())
        area = picture->transform()->parent();
    if (!area) {
        if (ui::Image* icon = _comicPanel->FindIcon())
            area = icon->transform()->parent();
    }
    auto stickers = WriteBack<StickerData>(_stickerElements, area);
    // Records that could not be shown are added after the visible ones, so saving the comic does
    // not lose them.
    stickers.insert(stickers.end(), mUnshownStickers.begin(), mUnshownStickers.end());
    auto bubbles = WriteBack<NarrationData>(_speechElements, area);
    bubbles.insert(bubbles.end(), mUnshownBubbles.begin(), mUnshownBubbles.end());
    if (_comicPanel->data) {
        _comicPanel->data->stickerList = std::move(stickers);
        _comicPanel->data->narrationList = std::move(bubbles);
    }
    // The lists are empty from here on, so another write-back would record no shown elements.
    // mWrittenBack keeps the back key from starting one.
    _stickerElements.clear();
    _speechElements.clear();
    mWrittenBack = true;
    // The comic screen looks at the panel again for Done and its page counter, which is why this
    // comes after the records are stored.
    if (auto* editComic = ScreenManager::Instance()->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic)) {
        editComic->CheckComicReady();
        editComic->OnPopupComplete();
    }
}

// Tapping a locked item leaves the panel editor. The popup about the item appears if it is
// registered, and the edits made so far are written back in either case.
void ScreenEditPanel::OnDisabledAsset(Unlockable* unlockable) {
    ScreenManager* screens = ScreenManager::Instance();
    if (screens->m_ScreenMap.ContainsKey(EScreen::Popup_ItemLocked) &&
        screens->m_ScreenMap[EScreen::Popup_ItemLocked].m_Screen)
        screens->ShowWithParameter(EScreen::Popup_ItemLocked, std::any(unlockable), EScreenHistory::None);
    screens->Hide(EScreen::Popup_EditPanel, true);
    SetComicPanel();
}

void ScreenEditPanel::Hide() {
    ScreenManager::Instance()->Hide(EScreen::Popup_EditPanel);
}

bool ScreenEditPanel::OnApplicationBack() {
    // A press that comes after the write-back, while the popup is still closing, is swallowed
    // without doing anything.
    if (!mWrittenBack)
        OnBackButton();
    // Handled here: the same key press must not also take the edit-comic screen underneath back to the menu.
    return true;
}

void ScreenEditPanel::Track() {
    SendPopupNavigation(TemplateName(), kEditComicName);
}

// ---- Frame ----

void ScreenEditPanel::Update() {
    BaseScreen::Update();
    if (engine::Input::touches().empty())
        mElementGesture = false;
    // A picture without an aspect fitter gets its size from the panel's image size every frame;
    // with a fitter, the fitter decides.
    if (m_SnapshotImage && _comicPanel && _comicPanel->imgSize.x > 0 && _comicPanel->imgSize.y > 0) {
        if (auto* rt = dynamic_cast<ui::RectTransform*>(m_SnapshotImage->transform());
            rt && !m_SnapshotImage->GetComponent<ui::AspectRatioFitter>())
            rt->SetSizeDelta(_comicPanel->imgSize);
    }
    // The arrow goes once the sounds have been scrolled past a tenth of their length. The stored
    // flag keeps it hidden the next time the editor opens.
    if (m_FTUE_MoreSoundArrow && m_FTUE_MoreSoundArrow->activeInHierarchy() && m_PNLSound &&
        m_PNLSound->horizontalNormalizedPosition() > 0.1f) {
        engine::PlayerPrefs::SetInt(HAS_SCROLLED_SOUNDS, 1);
        m_FTUE_MoreSoundArrow->SetActive(false);
    }
    AnimateDrawers();
    KeepTypedBubbleAboveKeyboard();
    SyncRecord();
    CommitWhenQuiet();
    UpdateUndoButtons();
    // The keys are read every frame but act only while this popup is on top, so a popup above it
    // does not change the panel underneath.
    if (const UndoButtons::Request request = UndoButtons::KeysPressed(); request != UndoButtons::Request::None) {
        if (OnTop())
            request == UndoButtons::Request::Undo ? OnUndo() : OnRedo();
    }
}

// Lifts the picture area while a bubble is typed into behind the on-screen keyboard, and lets it
// down again when the keyboard or the selection goes.
void ScreenEditPanel::KeepTypedBubbleAboveKeyboard() {
    constexpr float kClearance = 24;  // screen pixels between the bubble and the keyboard
    // The picture's area (the picture with the cover overlay) moves as one, the way a device pans a window.
    auto* area =
        m_PictureTemplate ? dynamic_cast<ui::RectTransform*>(m_PictureTemplate->transform()->parent()) : nullptr;
    if (!area || !area->parent())
        return;
    float lift = 0;
    const ui::OnScreenKeyboard* keyboard = ui::OnScreenKeyboard::shown();
    auto* bubble =
        _selectedSpeechElement ? dynamic_cast<ui::RectTransform*>(_selectedSpeechElement->transform()) : nullptr;
    if (keyboard && bubble) {
        float bottom = std::numeric_limits<float>::max();
        // The lowest of the four corners is used, since a turned bubble may reach down with any of
        // them.
        for (const engine::Vector3& corner : bubble->GetWorldCorners())
            bottom = std::min(bottom, corner.y);
        // Where the bubble's bottom is with the area at home; the lift is never more than the keyboard's height.
        const float top = keyboard->screenTop();
        // Taking off the present lift keeps the result steady. With a keyboard top of 300 and a
        // bubble bottom at 200 the lift is 300 + 24 - 200 = 124; next frame the bottom is at 324,
        // less 124 is 200, and the lift stays 124. A bubble at 500 gives a negative value, clamped
        // to 0.
        lift = std::clamp(top + kClearance - (bottom - mKeyboardLift), 0.0f, top);
    }
    if (lift == mKeyboardLift)
        return;
    // The home position is noted just when the area leaves it. Noting it at other times would take
    // a lifted place for home, and the area would not come back down.
    if (mKeyboardLift == 0)
        mPictureHome = area->anchoredPosition();
    mKeyboardLift = lift;
    // Screen pixels into the units of the area's parent (the popup's canvas scale and transition).
    const engine::Transform* parent = area->parent();
    // The difference of two converted points drops the parent's position and keeps its scale:
    // under a scale of 2, a lift of 124 pixels becomes 62 units.
    const float up = parent->InverseTransformPoint({0, lift, 0}).y - parent->InverseTransformPoint({0, 0, 0}).y;
    area->SetAnchoredPosition({mPictureHome.x, mPictureHome.y + up});
}

void ScreenEditPanel::ColorCoverOverlay(engine::Color main, engine::Color secondary) {
    if (m_CoverOverlayFrame)
        m_CoverOverlayFrame->SetColor(main);
    if (m_CoverOverlaySubtitleFrame)
        m_CoverOverlaySubtitleFrame->SetColor(secondary);
    // The title ink is derived from the secondary colour, so the text stays readable on it
    // whatever colour set is chosen.
    const engine::Color ink = ReadableInk(secondary);
    for (ui::TextBase* title : {_titleText.get(), _asianTitleText.get()}) {
        if (title)
            title->SetColor(ink);
    }
}

void ScreenEditPanel::AnimateDrawers() {
    const int state = drawerState();
    // The exponential makes the speed independent of the frame rate: two frames of half the length
    // leave the same remaining distance as one full frame.
    const float k = 1.0f - std::exp(-DRAWER_RATE * engine::Time::deltaTime());
    // A drawer's place in the list is its state number. Slot 0 stands for no drawer and is
    // skipped.
    for (size_t i = 1; i < m_Drawers.size(); ++i) {
        ui::RectTransform* drawer = m_Drawers[i].get();
        if (!drawer)
            continue;
        const bool open = static_cast<int>(i) == state;
        const float height = drawer->sizeDelta().y;
        // A drawer 400 high rests at 200 when open and at -240 when closed.
        const float target = open ? height * 0.5f : -height * 0.6f;
        engine::Vector2 p = drawer->anchoredPosition();
        if (open && !drawer->gameObject()->activeSelf()) {
            drawer->gameObject()->SetActive(true);
        }
        p.y += (target - p.y) * k;
        // Easing alone would never quite arrive. Snapping within one unit makes the equality test
        // below come true, so a closed drawer is switched off, but not before it has slid all the
        // way out.
        if (std::abs(target - p.y) < 1)
            p.y = target;
        drawer->SetAnchoredPosition(p);
        if (!open && p.y == target && drawer->gameObject()->activeSelf())
            drawer->gameObject()->SetActive(false);
    }
}

// Hands each object reference of the popup to the map. A new reference field has to be added here
// too, or the map will not see it.
void ScreenEditPanel::RemapReferences(engine::ReferenceMap& map) {
    map(m_PictureTemplate);
    map(m_CoverOverlay);
    map(m_CoverOverlayFrame);
    map(m_CoverOverlaySubtitleFrame);
    map(m_SnapshotImage);
    map(m_TitleText);
    map(m_CameraButton);
    map(m_TextButton);
    map(m_SoundButton);
    map(m_Filter);
    map(m_Sticker);
    map(m_ColorButton);
    map(m_TitleButton);
    map(m_SpeakText);
    map(m_DeselectAll);
    map(m_Delete);
    map(m_SpeechBubbleButton);
    map(m_ThoughtBubbleButton);
    map(m_NarationBubbleButton);
    map(m_DrawerState);
    map(m_TextInputField);
    map(m_AsianInputField);
    map(m_NoSoundButton);
    map(m_NoFilterButton);
    map(m_NoStickerButton);
    map(m_SpeechBubble);
    map(m_ThoughtBubble);
    map(m_NarrationBubble);
    map(m_TextSelectionBubble);
    map(m_ColorButtonTemplate);
    map(m_SoundButtonTemplate);
    map(m_StickerButtonTemplate);
    map(m_FilterButtonTemplate);
    map(m_StickerElementTemplate);
    map(m_SoundButtonContainer);
    map(m_StickerButtonContainer);
    map(m_FilterButtonContainer);
    map(m_ColorButtonContainer);
    map(m_Drawers);
    map(m_PNLSound);
    map(m_FTUE_MoreSoundArrow);
    map(m_PanelFull);
    map(m_UndoButton);
    map(m_RedoButton);
    map(_titleText);
    map(_asianTitleText);
    // The references gathered while the popup runs are mapped as well, among them the panel, its
    // elements, the selection and the texts being typed into.
    map(_comicPanel);
    map(_stickerElements);
    map(_speechElements);
    map(_selectedItem);
    map(_selectedSpeechElement);
    map(_selectionElement);
    map(_speechText);
    map(_asianSpeechText);
    map(_coverRealText);
    map(_coverAsianRealText);
    map(m_SoundsButtonList);
    map(_soundButtons);
    map(_filterList);
    map(_colorButtons);
    map(_stickerList);
    BaseScreen::RemapReferences(map);
}
