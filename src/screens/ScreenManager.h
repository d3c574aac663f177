#pragma once
// Owns every screen of the app. A show creates the screen from its template in the screen map, places it on its
// layer, initialises it a frame later and queues its show; a hide queues its hide, and the screen is destroyed
// once it has become invisible. Screens under a layer that blocks input are kept non-interactable, the history
// records what was shown, and the device back key is offered to the screens from the top down.
#include <any>
#include <map>
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/FocusManager.h"
#include "screens/BaseScreen.h"
#include "screens/EScreen.h"
#include "screens/EScreenHistory.h"
#include "screens/EScreenLayers.h"
#include "screens/ScreenCommandControl.h"
#include "screens/ScreenHistory.h"
#include "screens/ScreenLayer.h"
#include "screens/ScreenLayerMap.h"
#include "screens/ScreenMap.h"
#include "screens/TopToBottomLayerScreenCollection.h"

class ScreenManager : public MonoSingleton<ScreenManager> {
public:
    ScreenManager() = default;
    ScreenManager(const ScreenManager& other) : MonoSingleton<ScreenManager>(other) {
        engine::CopyFields(*this, other);
    }
    static constexpr auto Fields() {
        return engine::Fields<ScreenManager, MonoSingleton<ScreenManager>>(
            &ScreenManager::ScreenInstantiated, &ScreenManager::OnScreenShow, &ScreenManager::OnScreenHide,
            &ScreenManager::m_ScreenCamera, &ScreenManager::m_LayerMap, &ScreenManager::m_ScreenMap,
            &ScreenManager::mScreenList, &ScreenManager::mLayerList, &ScreenManager::mTopToBottomScreenCollection,
            &ScreenManager::mCommandControl, &ScreenManager::mHistory, &ScreenManager::mRootLayers,
            &ScreenManager::mPendingShows);
    }

    engine::Event<BaseScreen*> ScreenInstantiated;  // a screen instance has been created and placed
    engine::Event<BaseScreen*> OnScreenShow;        // a screen's show has been started
    engine::Event<BaseScreen*> OnScreenHide;        // a screen's hide has been started

    engine::Ref<graphics::Camera> m_ScreenCamera;
    ScreenLayerMap m_LayerMap;
    ScreenMap m_ScreenMap;

    // Show requests; true when accepted. A screen id whose map entry has no template throws std::out_of_range.
    bool Show(EScreen aScreenId, EScreenHistory aScreenHistory = EScreenHistory::Register, bool aBackward = false);
    bool ShowWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory = EScreenHistory::Register,
                           bool aBackward = false);
    bool ShowPopupWithParameter(EScreen aScreenId, std::any aParam);
    bool ShowInstant(EScreen aScreenId, EScreenHistory aScreenHistory = EScreenHistory::Register,
                     bool aBackward = false);
    bool ShowInstantWithParameter(EScreen aScreenId, std::any aParam,
                                  EScreenHistory aScreenHistory = EScreenHistory::Register, bool aBackward = false);
    bool ShowInstantPopupWithParameter(EScreen aScreenId, std::any aParam);

    // Hide requests; true when hidden or not on display, false when the screen refused.
    bool Hide(EScreen aScreenId, bool aBackward = false);
    bool HideInstant(EScreen aScreenId, bool aBackward = false);
    bool HideInstantAllScreenFromLayer(EScreenLayers aLayerId, bool aBackward = false);

    // Navigation.
    bool Back();
    bool RequestBack(EScreen aScreenId);
    void PopHistoryUntil(EScreen aScreenId);

    void BeginScreenGroup();
    void EndScreenGroup();

    // Queries.
    bool HaveScreen(EScreen aScreenId) const;
    template <class T = BaseScreen>
    T* GetScreen(EScreen aScreenId) const {
        auto it = mScreenList.find(aScreenId);
        return it == mScreenList.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    template <class T = BaseScreen>
    T* GetTopScreenByLayer(EScreenLayers aLayerId) const {
        ScreenLayer* layer = FindLayer(aLayerId);
        return layer ? dynamic_cast<T*>(layer->GetTopScreen()) : nullptr;
    }
    std::vector<BaseScreen*> GetAllScreenFromLayer(EScreenLayers aLayerId) const;
    ScreenLayer* FindLayer(EScreenLayers aLayerId) const;
    graphics::Camera* Camera() const { return m_ScreenCamera.get(); }
    bool InTransition() const { return mCommandControl.InTransition(); }
    const ScreenHistory& History() const { return mHistory; }
    const ScreenCommandControl& CommandControl() const { return mCommandControl; }
    engine::GameObject* RootLayers() const { return mRootLayers.get(); }

    // Places a screen object on a layer (screen creation uses it; screens made elsewhere may too). Throws
    // std::runtime_error when the object has no canvas on its root.
    void RegisterScreen(engine::Component* aComponent, EScreenLayers aLayerId);

    // Where the keyboard focus may move: the shown, interactable screens from the top down to the first one whose
    // layer blocks the layers below or holds a single screen (overlays join the popup or screen under them).
    std::vector<ui::FocusRoot> FocusRoots() const;

    void Init() override;
    void Update() override;

private:
    bool RequestShow(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory, bool aBackward, bool aInstant);
    bool ValidateShow(EScreen aScreenId, bool aBackward, bool aAddPending);
    engine::Task<> ShowTask(EScreen aScreenId, EScreenHistory aHistory, bool aBackward, std::any aParam, bool aGrouped,
                            bool aInstant);
    engine::Task<engine::Ref<BaseScreen>> CreateScreen(EScreen aScreenId, ScreenData aData);
    void FailShow(EScreen aScreenId, bool aBackward, bool aGrouped, const std::string& aWhy);
    void SetLayer(engine::Component* aComponent, EScreenLayers aLayerId);
    void OnShowCommand(BaseScreen* aScreen, bool aBackward);
    void OnHideCommand(BaseScreen* aScreen, bool aBackward);
    void OnScreenHidden(BaseScreen* aScreen);
    void OfferApplicationBack();
    std::vector<ScreenLayer*> LayersAbove(EScreenLayers aLayerId) const;
    std::vector<ScreenLayer*> LayersBelow(EScreenLayers aLayerId) const;
    bool BlockingScreenAbove(EScreenLayers aLayerId) const;
    const ScreenData& ScreenDataOf(EScreen aScreenId) const;

    std::map<EScreen, engine::Ref<BaseScreen>> mScreenList;
    std::map<EScreenLayers, engine::Ref<ScreenLayer>> mLayerList;
    TopToBottomLayerScreenCollection mTopToBottomScreenCollection;
    ScreenCommandControl mCommandControl;
    ScreenHistory mHistory;
    engine::Ref<engine::GameObject> mRootLayers;
    // Shows requested but not yet recorded, with the new instance once it exists: a second show of such an id is
    // ignored, and a placed screen that has no id yet is known by it.
    std::map<EScreen, engine::Ref<BaseScreen>> mPendingShows;
};
