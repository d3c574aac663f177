/*
 * Builds what one panel shows from its ComicPanelData record and opens a popup when the panel is
 * tapped. SetData swaps the whole record, while ShowPhoto and ShowElements rebuild just the
 * picture or just the stickers and bubbles; all of it is placed under the parent of the icon
 * image. A filter change sets mFilterDirty, and the next UpdateForFilter that finds a picture
 * rebuilds the overlay. mDeviceCamera is the object showing the photo, whose texture and material
 * have to be destroyed along with it. A tap runs from OnPointerDown through OnButtonClick to
 * OnSelect, guarded by a flag that all panels share.
 */
#include "presentation/ComicPanel.h"

#include <algorithm>
#include <any>
#include <stdexcept>
#include <typeinfo>

#include "comic/ComicManager.h"
#include "comic/ContentCatalogues.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/ContentSprite.h"
#include "presentation/PhotoPrefetch.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"
#include "screens/ScreenManager.h"

namespace {

// The comic manager's templates and catalogues, or the registered ones while no manager exists (templates of story
// starters are built before it).
engine::GameObject* ElementTemplate(engine::Ref<engine::GameObject> ComicManager::*field, const char* path) {
    // A manager whose template field is empty also falls through to the registered template, so
    // the manager's field is an override and not a requirement.
    if (ComicManager::IsInstantiated()) {
        if (engine::GameObject* t = (ComicManager::Instance()->*field).get())
            return t;
    }
    return engine::Resources::Load<engine::GameObject>(path);
}

const StickerLibrary& Stickers() {
    if (ComicManager::IsInstantiated() && ComicManager::Instance()->stickerLibrary)
        return *ComicManager::Instance()->stickerLibrary;
    return *ContentCatalogues::Shared().stickers;
}

const FilterMap& Filters() {
    if (ComicManager::IsInstantiated() && ComicManager::Instance()->filterMap)
        return *ComicManager::Instance()->filterMap;
    return *ContentCatalogues::Shared().filters;
}

void Place(engine::Transform* t, float x, float y, float sx, float sy, float rotation) {
    t->SetLocalPosition({x, y, 0});
    t->SetLocalScale({sx, sy, 1});
    t->SetLocalRotation(rotation);
}

// An overlay picture stretched over the panel's picture area.
engine::GameObject* MakeOverlay(const std::string& path, engine::Transform* parent) {
    // The path may name a registered template or a plain sprite, and the template wins. When it
    // names neither, the result is null and the panel simply gets no overlay.
    if (engine::Resources::HasTemplate(path))
        return engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(path), parent);
    graphics::Sprite* sprite = ContentSprite(path);
    if (!sprite)
        return nullptr;
    engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>("filter", parent);
    auto* rt = static_cast<ui::RectTransform*>(go->transform());
    // Anchors on opposite corners with no size delta make the overlay follow the area's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    // The overlay covers the picture area, so it must not catch the taps meant for the panel.
    image->SetRaycastTarget(false);
    return go;
}

}  // namespace

// The copy gets a record object of its own, so edits to it, and the Clear in its OnDestroy, act on
// that object and not on the source's. The engine handles are taken over as they stand and are
// listed in RemapReferences. Tap state such as mSelectingHere is left out, because a copy has not
// set the shared guard and must not release it.
ComicPanel::ComicPanel(const ComicPanel& other)
    : engine::Behaviour(other),
      hasPhoto(other.hasPhoto),
      audioClip(other.audioClip),
      panelSound(other.panelSound),
      placeholder(other.placeholder),
      data(other.data ? std::make_shared<ComicPanelData>(*other.data) : nullptr),
      render(other.render),
      imgSize(other.imgSize),
      currentlySelected(false),
      destinationTime(other.destinationTime),
      panelDuration(other.panelDuration),
      m_ComicPage(other.m_ComicPage),
      m_Button(other.m_Button),
      mDeviceCamera(other.mDeviceCamera),
      mLocked(other.mLocked),
      mFilterDirty(other.mFilterDirty) {}

ui::RawImage* ComicPanel::snapshotImage() const {
    return mDeviceCamera ? mDeviceCamera->GetComponent<ui::RawImage>() : nullptr;
}

// Changes the record and marks the view as out of date; the picture itself looks the same until
// UpdateForFilter runs.
void ComicPanel::SetFilter(EFilter value) {
    if (data)
        data->filter = value;
    mFilterDirty = true;
}

// If several images bear the icon's name, the last one found is returned.
ui::Image* ComicPanel::FindIcon() const {
    ui::Image* found = nullptr;
    for (ui::Image* image : GetComponentsInChildren<ui::Image>(true)) {
        if (image->gameObject()->name == ICON_NAME)
            found = image;
    }
    return found;
}

// Without an icon the record is kept but nothing is drawn, since the icon's parent is the area
// everything goes into. The placeholder must be set before AddPicture, which uses it to find the
// picture's place among the siblings and to blank the icon. The old view is removed first so that
// two records never show together.
void ComicPanel::SetData(std::shared_ptr<ComicPanelData> aData) {
    data = std::move(aData);
    hasPhoto = false;
    ui::Image* icon = FindIcon();
    placeholder = icon;
    if (!icon || !data)
        return;
    engine::Transform* area = icon->transform()->parent();
    RemoveShownRecord(area);
    if (data->HasPhoto())
        AddPicture(area, *data->pixels);
    AddElements(area);
    panelSound = data->soundEffect;
    mFilterDirty = true;
    if (data->HasPhoto()) {
        if (engine::Transform* t = transform()->Find(ICON_PATH)) {
            if (auto* image = t->gameObject()->GetComponent<ui::Image>())
                image->SetColor(engine::Color::clear());
        }
    }
}

void ComicPanel::RemoveShownRecord(engine::Transform* area) {
    RemovePicture();
    RemoveElements(area);
}

// Texture and material are reached through the picture's image, so they are destroyed before the
// picture. The picture then goes at once and not at the end of the frame, so it no longer counts
// among the siblings when a new one is placed.
void ComicPanel::RemovePicture() {
    if (!mDeviceCamera)
        return;
    if (ui::RawImage* raw = snapshotImage()) {
        if (graphics::Texture* t = raw->texture())
            engine::Object::Destroy(t);
        if (graphics::Material* m = raw->material())
            engine::Object::Destroy(m);
    }
    engine::Object::DestroyImmediate(mDeviceCamera.get());
    mDeviceCamera = nullptr;
}

void ComicPanel::RemoveElements(engine::Transform* area) {
    // Walks a copy of the child list, because DestroyImmediate changes the real one during the
    // loop. The icon, the photo and the filter overlay carry neither element component and stay.
    for (engine::Transform* child : std::vector<engine::Transform*>(area->children())) {
        engine::GameObject* element = child->gameObject();
        if (element->GetComponent<StickerElement>() || element->GetComponent<SpeechElement>())
            engine::Object::DestroyImmediate(element);
    }
}

// Needs a record; both callers check for one. Stickers are added before bubbles, so bubbles come
// later among the siblings and are drawn over them. Empty entries are skipped.
void ComicPanel::AddElements(engine::Transform* area) {
    for (const auto& sticker : data->stickerList) {
        if (sticker)
            AddSticker(area, *sticker);
    }
    for (const auto& bubble : data->narrationList) {
        if (bubble)
            AddBubble(area, *bubble);
    }
}

// The photo is left untouched. The bubbles are made afresh from their templates, so the narration
// colour has to be applied again after each rebuild.
void ComicPanel::ShowElements() {
    ui::Image* icon = placeholder ? placeholder.get() : FindIcon();
    if (!icon || !data)
        return;
    engine::Transform* area = icon->transform()->parent();
    RemoveElements(area);
    AddElements(area);
    // Narration boxes wear the comic's secondary colour, as on a loaded comic.
    const ComicData* comic = ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
    if (!comic)
        return;
    for (SpeechElement* bubble : area->gameObject()->GetComponentsInChildren<SpeechElement>(true)) {
        if (bubble->type == SpeechElement::Type::Narration && bubble->bubble)
            bubble->bubble->SetColor(comic->subtitleColor);
    }
}

// Hands the picture object over to the caller without destroying it, so its texture and material
// go with it. The record is not changed; clearing mDeviceCamera keeps a later RemovePicture or
// OnDestroy from reaching the object through that handle.
engine::GameObject* ComicPanel::TakePicture() {
    engine::GameObject* picture = mDeviceCamera.get();
    mDeviceCamera = nullptr;
    hasPhoto = false;
    if (ui::Image* icon = placeholder ? placeholder.get() : FindIcon()) {
        icon->SetColor(engine::Color::white());
        PlaceFilterOverlay(icon->transform()->parent(), nullptr, PanelFilter{});
    }
    mFilterDirty = true;
    return picture;
}

void ComicPanel::ShowPhoto() {
    ui::Image* icon = placeholder ? placeholder.get() : FindIcon();
    if (!icon || !data)
        return;
    placeholder = icon;
    RemovePicture();
    // AddPicture sets hasPhoto again only when it succeeds, so a photo that cannot be decoded
    // takes the same path below as a missing one.
    hasPhoto = false;
    if (data->HasPhoto())
        AddPicture(icon->transform()->parent(), *data->pixels);
    // Without a photo the panel shows the camera icon again, inviting a picture, and no filter overlay.
    if (!hasPhoto) {
        icon->SetColor(engine::Color::white());
        PlaceFilterOverlay(icon->transform()->parent(), nullptr, PanelFilter{});
    }
    mFilterDirty = true;
    UpdateForFilter();
}

void ComicPanel::AddPicture(engine::Transform* parent, const std::vector<uint8_t>& png) {
    auto* texture = engine::Object::New<graphics::Texture2D>();
    graphics::DecodedImage decoded;
    // A picture decoded ahead of time is taken if there is one; otherwise the PNG is decoded here,
    // on the spot. Until the texture is given to the image nothing else owns it, so each early
    // return has to destroy it.
    if (PhotoPrefetch::Take(data, decoded)) {
        texture->LoadDecoded(std::move(decoded));
    } else if (!texture->LoadImage(png)) {
        // A damaged photo leaves the panel as one without a photo rather than showing garbage.
        engine::Debug::LogWarning("Panel " + gameObject()->name + ": its photo cannot be decoded and is not shown");
        engine::Object::Destroy(texture);
        return;
    }
    engine::GameObject* picture = ComicManager::Instance()->GetPanelImageObject(parent);
    if (!picture) {
        engine::Object::Destroy(texture);
        return;
    }
    hasPhoto = true;
    picture->tag = ANIMATEABLE_TAG;
    // Puts the picture directly after the icon and so beneath the stickers and bubbles. With the
    // icon at index 0 the picture moves to 1 and the elements follow from 2.
    if (placeholder)
        picture->transform()->SetSiblingIndex(placeholder->transform()->GetSiblingIndex() + 1);
    auto* raw = picture->GetComponent<ui::RawImage>();
    raw->SetTexture(texture);
    mDeviceCamera = picture;
    // The photo keeps its proportions and covers the whole picture area.
    if (auto* fitter = picture->GetComponent<ui::AspectRatioFitter>()) {
        // The casts keep the fraction: 1600 by 1200 gives about 1.33, where whole-number division
        // would give 1.
        fitter->SetAspectRatio(static_cast<float>(texture->width()) / static_cast<float>(texture->height()));
        fitter->UpdateRect();
    }
    if (placeholder)
        placeholder->SetColor(engine::Color::clear());
    if (graphics::Material* material = raw->material())
        material->SetFloat("_Rotation", 30);
}

engine::GameObject* ComicPanel::AddSticker(engine::Transform* parent, const StickerData& record) {
    const Sticker* entry = Stickers().At(record.sticker);
    engine::GameObject* stickerTemplate =
        ElementTemplate(&ComicManager::m_StickerTemplate, ComicTemplatePaths::STICKER);
    // Both the library entry and the template are checked before anything is instantiated, so a
    // skipped sticker leaves no half-built object behind.
    if (!entry || !stickerTemplate) {
        engine::Debug::LogWarning("Panel " + gameObject()->name + ": sticker " + std::to_string(record.sticker) +
                                  " is not in the sticker library and is skipped");
        return nullptr;
    }
    auto* go = engine::Object::Instantiate(stickerTemplate, parent);
    auto* sticker = go->GetComponent<StickerElement>();
    sticker->index = record.sticker;
    sticker->SetStickerImage(ContentSprite(entry->StickerImage()));
    sticker->type = static_cast<EStickerList>(record.sticker);
    go->name = entry->Name();
    Place(go->transform(), record.positionX, record.positionY, record.scaleX, record.scaleY, record.rotation);
    return go;
}

engine::GameObject* ComicPanel::AddBubble(engine::Transform* parent, const NarrationData& record) {
    engine::GameObject* bubbleTemplate = nullptr;
    // An unknown type leaves the template null and so ends in the same warning and skip as a
    // template that cannot be found.
    switch (record.type) {
        case 0:
            bubbleTemplate = ElementTemplate(&ComicManager::m_SpeechTemplate, ComicTemplatePaths::SPEECH_BUBBLE);
            break;
        case 1:
            bubbleTemplate = ElementTemplate(&ComicManager::m_ThoughtTemplate, ComicTemplatePaths::THOUGHT_BUBBLE);
            break;
        case 2:
            bubbleTemplate = ElementTemplate(&ComicManager::m_NarrationTemplate, ComicTemplatePaths::NARRATION_BUBBLE);
            break;
        default:
            break;
    }
    if (!bubbleTemplate) {
        engine::Debug::LogWarning("Panel " + gameObject()->name + ": a bubble of type " + std::to_string(record.type) +
                                  " cannot be shown and is skipped");
        return nullptr;
    }
    auto* go = engine::Object::Instantiate(bubbleTemplate, parent);
    auto* bubble = go->GetComponent<SpeechElement>();
    bubble->SetTailPosition(record.tail);
    // A record without text shows a single space.
    bubble->SetText(record.text.value_or(" "));
    Place(go->transform(), record.positionX, record.positionY, record.scaleX, record.scaleY, record.rotation);
    if (QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->asianFontRequired) {
        bubble->SetAsainText();
    } else {
        bubble->SetRomanText();
    }
    return go;
}

// Passing the picture already held destroys nothing and only puts it back in its place after the
// icon. Neither the record nor hasPhoto is changed here, so a caller that brings a new photo has
// to keep those in step itself.
void ComicPanel::SetImage(engine::GameObject* dc) {
    if (!dc)
        return;
    if (mDeviceCamera && mDeviceCamera.get() != dc) {
        engine::Debug::Log("Removing old photo");
        if (ui::RawImage* raw = snapshotImage()) {
            if (graphics::Texture* t = raw->texture())
                engine::Object::Destroy(t);
        }
        engine::Object::Destroy(mDeviceCamera.get());
    }
    ui::Image* icon = placeholder ? placeholder.get() : FindIcon();
    if (icon) {
        dc->transform()->SetParent(icon->transform()->parent(), false);
        dc->transform()->SetSiblingIndex(icon->transform()->GetSiblingIndex() + 1);
    }
    mDeviceCamera = dc;
    UpdateForFilter();
}

void ComicPanel::UpdateForFilter() {
    // Without a picture the method returns with mFilterDirty still set, so the overlay is placed
    // once a picture exists.
    ui::RawImage* raw = snapshotImage();
    if (!raw)
        return;
    if (data && data->HasPhoto()) {
        if (engine::Transform* t = transform()->Find(ICON_PATH)) {
            if (auto* image = t->gameObject()->GetComponent<ui::Image>())
                image->SetColor(engine::Color::clear());
        }
    }
    const PanelFilter& f = Filters()[filter()];
    ApplyFilter(raw->material(), f);
    // The material values above are cheap and written on each call. The overlay is destroyed and
    // instantiated anew, so that happens only after a change; with render set, Update comes
    // through here every frame.
    if (!mFilterDirty)
        return;
    mFilterDirty = false;
    PlaceFilterOverlay(mDeviceCamera->transform()->parent(), mDeviceCamera->transform(), f);
}

void ComicPanel::ApplyFilter(graphics::Material* m, const PanelFilter& f) {
    if (!m)
        return;
    m->SetColor("_ColorAdd", f.colorAdd);
    m->SetColor("_ColorMult", f.colorMultiply);
    m->SetColor("_ColorMultGradient", f.colorMultiplyGradient);
    m->SetFloat("_GradientOffset", f.gradientOffset);
    m->SetFloat("_GradientPow", f.gradientPower);
    m->SetFloat("_VignettePow", f.vignettePower);
    m->SetFloat("_VignetteStrength", f.vignetteStregth);
}

// Removes any earlier overlay by name before adding one, so repeated calls do not stack them. A
// filter with an empty overlayTemplate therefore just clears the old overlay. With the picture at
// index 1 the new overlay goes to 2, tinting the photo but staying beneath the stickers and
// bubbles.
void ComicPanel::PlaceFilterOverlay(engine::Transform* area, engine::Transform* picture, const PanelFilter& f) {
    if (!area)
        return;
    for (engine::Transform* child : std::vector<engine::Transform*>(area->children())) {
        if (child->gameObject()->name == FILTER_OVERLAY_NAME)
            engine::Object::DestroyImmediate(child->gameObject());
    }
    if (f.overlayTemplate.empty())
        return;
    if (engine::GameObject* overlay = MakeOverlay(f.overlayTemplate, area)) {
        // This name is what the loop above looks for on the next call; without it the overlay
        // would never be removed.
        overlay->name = FILTER_OVERLAY_NAME;
        if (picture)
            overlay->transform()->SetSiblingIndex(picture->GetSiblingIndex() + 1);
    }
}

// When no picture is known, the first raw image among the children, hidden ones included, is
// adopted as the picture, so that the filter has something to act on.
void ComicPanel::SetupForRenderingFilter() {
    if (!snapshotImage()) {
        if (auto* raw = GetComponentInChildren<ui::RawImage>(true))
            mDeviceCamera = raw->gameObject();
    }
    UpdateForFilter();
}

// Gives the upright box around the panel's corners, measured in the local space of relativeTo; a
// rotated panel gets the larger box that encloses it. Corners spanning (10, 20) to (110, 70) give
// the size (100, 50) and the centre (60, 45). If the panel has no RectTransform or relativeTo is
// null, both outputs keep the caller's values.
void ComicPanel::GetRelativeSizeAndPosition(engine::Transform* relativeTo, engine::Vector2& aSize,
                                            engine::Vector2& aPosition) const {
    auto* rt = dynamic_cast<ui::RectTransform*>(transform());
    if (!rt || !relativeTo)
        return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const engine::Vector3& corner : rt->GetWorldCorners()) {
        const engine::Vector3 p = relativeTo->InverseTransformPoint(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    aSize = {maxX - minX, maxY - minY};
    aPosition = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
}

void ComicPanel::OnPointerDown(ui::PointerEventData& eventData) {
    (void)eventData;
    mPointerDownTime = engine::Time::time();
}

// A submit has no pointer press to time, so it skips the CLICK_TIME test and checks instead that
// the button is interactable.
void ComicPanel::OnSubmit(ui::BaseEventData& eventData) {
    (void)eventData;
    if (m_Button && m_Button->IsInteractable())
        OnSelect();
}

// A press held for CLICK_TIME or longer does not count as a tap and opens nothing.
void ComicPanel::OnButtonClick() {
    if (engine::Time::time() - mPointerDownTime < CLICK_TIME)
        OnSelect();
}

// The shared _selecting flag stops a second tap, on this or another panel, from opening another
// popup until ClearSelecting releases it. mSelectingHere notes that this panel set the flag, so
// OnDestroy knows whether it is the one to release it.
void ComicPanel::OnSelect() {
    if (mLocked || _selecting)
        return;
    _selecting = true;
    mSelectingHere = true;
    currentlySelected = true;
    if (onEditPopup)
        onEditPopup();
    // Goes by hasPhoto, which tells whether a picture was really built, so a panel whose stored
    // photo could not be decoded offers to take a new one.
    const EScreen popup = hasPhoto ? EScreen::Popup_EditPanel : EScreen::Popup_TakePicture;
    // An exception from the popup is logged and goes no further, so the coroutine below still
    // starts and the guard is released.
    try {
        ScreenManager::Instance()->ShowPopupWithParameter(popup, engine::Ref<ComicPanel>(this));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The panel's popup cannot be shown: ") + e.what());
    }
    StartCoroutine(ClearSelecting());
}

// Tells three cases apart: a live panel is returned; a destroyed one gives nullptr with aGone set
// to true; a parameter of some other type gives nullptr with aGone false. A raw pointer would fall
// into the last case unnoticed, so it throws instead.
ComicPanel* ComicPanel::FromScreenParameter(const std::any& aParameter, bool* aGone) {
    if (aGone)
        *aGone = false;
    if (const auto* panel = std::any_cast<engine::Ref<ComicPanel>>(&aParameter)) {
        ComicPanel* live = panel->get();
        if (aGone)
            *aGone = !live;
        return live;
    }
    if (aParameter.type() == typeid(ComicPanel*))
        throw std::invalid_argument("A panel is handed to a screen as engine::Ref<ComicPanel>, never as a raw pointer");
    return nullptr;
}

engine::Task<> ComicPanel::ClearSelecting() {
    co_await engine::Seconds(SELECT_GUARD_TIME);
    _selecting = false;
    mSelectingHere = false;
}

void ComicPanel::Awake() {
    if (!m_Button)
        m_Button = GetComponent<SmartButton>();
    if (m_Button)
        m_Button->onClick.AddListener(engine::Delegate<>(this, &ComicPanel::OnButtonClick, "OnSelect"));
}

void ComicPanel::Start() {
    if (!mLocked || !m_Button)
        return;
    // During the first-time guidance the locked title page stays tappable.
    const bool guidance = !engine::PlayerPrefs::HasKey("HasEditedComic") && m_ComicPage &&
                          m_ComicPage->currentLayout == EComicLayouts::TitleLayout;
    if (!guidance)
        m_Button->SetEnabled(false);
}

void ComicPanel::Update() {
    if (render)
        UpdateForFilter();
}

void ComicPanel::OnDestroy() {
    // A panel destroyed within its tap guard would otherwise leave every other panel unable to open a popup.
    if (mSelectingHere)
        _selecting = false;
    audioClip = nullptr;
    if (ui::RawImage* raw = snapshotImage()) {
        if (graphics::Material* m = raw->material())
            engine::Object::Destroy(m);
    }
    // Looks at each raw image directly under the picture area, not just at mDeviceCamera, so the
    // textures of other pictures placed there are destroyed too. This needs the placeholder, so it
    // is cleared only afterwards.
    if (placeholder) {
        if (engine::Transform* area = placeholder->transform()->parent()) {
            for (engine::Transform* child : area->children()) {
                if (auto* raw = child->gameObject()->GetComponent<ui::RawImage>()) {
                    if (graphics::Texture* t = raw->texture())
                        engine::Object::Destroy(t);
                }
            }
        }
    }
    if (mDeviceCamera)
        engine::Object::Destroy(mDeviceCamera.get());
    // Clear acts on the record itself and not just on this panel's pointer, so anyone else holding
    // the same shared record sees the effect.
    if (data)
        data->Clear();
    placeholder = nullptr;
    mDeviceCamera = nullptr;
}

void ComicPanel::RemapReferences(engine::ReferenceMap& map) {
    map(audioClip);
    map(placeholder);
    map(m_ComicPage);
    map(m_Button);
    map(mDeviceCamera);
    engine::Behaviour::RemapReferences(map);
}
