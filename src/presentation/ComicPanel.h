#pragma once
// One panel of a page view. It shows the panel record it shares with the comic document: the photo (through
// the filter material), the stickers and the text bubbles, all under the picture mask
// ("PNL_Scale/MASK_Picture"), whose placeholder icon "IMG_Ico" shows while there is no photo. A tap opens the
// panel editor (with a photo) or the camera (without one).
//
// A copy of a panel (playback, thumbnails) gets its own copy of the record, because a panel clears its record
// when it is destroyed.
#include <any>
#include <memory>

#include "comic/ComicPanelData.h"
#include "comic/EFilter.h"
#include "comic/EPanelSound.h"
#include "comic/PanelFilter.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "widgets/SmartButton.h"

class ComicPage;

class ComicPanel : public engine::Behaviour, public ui::IPointerDownHandler, public ui::ISubmitHandler {
public:
    static constexpr const char* ICON_NAME = "IMG_Ico";
    static constexpr const char* ICON_PATH = "PNL_Scale/MASK_Picture/IMG_Ico";
    static constexpr const char* FILTER_OVERLAY_NAME = "filter";
    static constexpr const char* ANIMATEABLE_TAG = "AnimateableImage";
    static constexpr float CLICK_TIME = 0.5f;
    static constexpr float SELECT_GUARD_TIME = 0.2f;

    ComicPanel() = default;
    ComicPanel(const ComicPanel& other);

    // Sets a filter's colours on the material of a panel picture (nothing without a material).
    static void ApplyFilter(graphics::Material* material, const PanelFilter& filter);
    // Replaces the filter overlay among the children of `area` by the filter's own, if it has one, drawn just
    // above `picture`.
    static void PlaceFilterOverlay(engine::Transform* area, engine::Transform* picture, const PanelFilter& filter);

    bool hasPhoto = false;
    engine::Ref<audio::AudioClip> audioClip;  // played by the page's zoom sequence; only templates set it
    EPanelSound panelSound = EPanelSound::None;
    engine::Ref<ui::Image> placeholder;    // "IMG_Ico"
    std::shared_ptr<ComicPanelData> data;  // shared with the comic document
    bool render = false;                   // refresh the filter every frame (playback copies)
    engine::Vector2 imgSize;               // picture size used by the panel editor
    bool currentlySelected = false;
    float destinationTime = 1;  // seconds to zoom onto the panel
    float panelDuration = 1;    // seconds to hold it
    engine::Ref<ComicPage> m_ComicPage;
    engine::Ref<SmartButton> m_Button;
    // A panel tap is being handled (one flag for all panels: a second tap cannot open a second popup).
    static inline bool _selecting = false;

    // The picture object (the photo, or the live camera while a picture is taken).
    engine::GameObject* deviceCamera() const { return mDeviceCamera.get(); }
    void SetDeviceCamera(engine::GameObject* picture) { mDeviceCamera = picture; }
    // The raw image of the picture object, or nullptr.
    ui::RawImage* snapshotImage() const;
    EFilter filter() const { return data ? data->filter : EFilter::None; }
    void SetFilter(EFilter value);
    void SetLocked(bool value) { mLocked = value; }
    bool locked() const { return mLocked; }
    bool filterDirty() const { return mFilterDirty; }

    // Shows a panel record: photo, stickers, bubbles, sound, filter, in place of what it showed before.
    void SetData(std::shared_ptr<ComicPanelData> aData);
    // Shows the record's stickers and bubbles again, in place of those shown (the photo stays).
    void ShowElements();
    // Shows the record's photo again (or the empty panel's look when it has none), in place of the one shown.
    void ShowPhoto();
    // Hands over the picture object shown (nullptr when there is none), which the panel then no longer owns, and
    // shows the empty panel's look; SetImage puts one back.
    engine::GameObject* TakePicture();
    // A sticker or bubble of the record's kind under `parent` (the picture area, or the panel editor's layer);
    // nullptr (with a warning) for one this app cannot show.
    engine::GameObject* AddSticker(engine::Transform* parent, const StickerData& record);
    engine::GameObject* AddBubble(engine::Transform* parent, const NarrationData& record);
    // Takes over the live camera view as the panel's picture.
    void SetImage(engine::GameObject* dc);
    // Pushes the record's filter to the picture's material (and, when it changed, its overlay).
    void UpdateForFilter();
    // Prepares a copied panel for playback: a raw image found below becomes its picture.
    void SetupForRenderingFilter();
    // The panel's bounds in the space of `relativeTo`: centre and size.
    void GetRelativeSizeAndPosition(engine::Transform* relativeTo, engine::Vector2& aSize,
                                    engine::Vector2& aPosition) const;
    // Opens the panel editor or the camera for this panel, unless it is locked or another tap is handled.
    void OnSelect();
    // The panel a screen was shown for, or nullptr. Screens are handed a panel as an engine::Ref<ComicPanel>, so
    // a panel destroyed before the screen's OnInit reads as none, and `aGone` (when given) tells that case from
    // a screen shown without a panel. A raw pointer throws std::invalid_argument.
    static ComicPanel* FromScreenParameter(const std::any& aParameter, bool* aGone = nullptr);
    // The image named "IMG_Ico" (the last one when several exist), hidden ones included.
    ui::Image* FindIcon() const;

    void OnPointerDown(ui::PointerEventData& eventData) override;
    // Enter or Space on the focused panel: a press without a finger, so no tap time to check.
    void OnSubmit(ui::BaseEventData& eventData) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

    // Told when a panel opens an edit popup (the edit-comic screen listens).
    static inline std::function<void()> onEditPopup;

private:
    void OnButtonClick();
    engine::Task<> ClearSelecting();
    // Removes what an earlier record put into the picture area (its picture, stickers and bubbles), so a panel
    // shows one record: a story's page, for one, holds the story's own until the saved record replaces them.
    void RemoveShownRecord(engine::Transform* area);
    void RemovePicture();
    void RemoveElements(engine::Transform* area);
    void AddElements(engine::Transform* area);
    void AddPicture(engine::Transform* parent, const std::vector<uint8_t>& png);

    engine::Ref<engine::GameObject> mDeviceCamera;
    bool mLocked = false;
    bool mFilterDirty = false;
    bool mSelectingHere = false;  // this panel set `_selecting` and has not cleared it yet
    float mPointerDownTime = -1000;
};
