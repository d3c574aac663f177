/*
 * Turns requests to show, hide or step back into screen instances on stacked layers and into
 * commands for the transition queue. A show is validated at once, then a coroutine creates the
 * instance, waits a frame, initialises it and hands it to mCommandControl. Update steps that
 * queue, whose events return to OnShowCommand and OnHideCommand to update the history and start
 * the transitions. An id sits in mPendingShows while its instance is being made, and in
 * mScreenList from then until its hide is accepted. Init must come first, since it builds the
 * layers and connects the queue.
 */
#include "screens/ScreenManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenKeyboard.h"

namespace {

EScreenCommand ShowKind(bool aBackward) {
    return aBackward ? EScreenCommand::ShowBackward : EScreenCommand::ShowForward;
}
EScreenCommand HideKind(bool aBackward) {
    return aBackward ? EScreenCommand::HideBackward : EScreenCommand::HideForward;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Initialisation and the frame

void ScreenManager::Init() {
    mScreenList.clear();
    mLayerList.clear();
    mHistory = ScreenHistory();
    // Replaced before the listeners are added, because they belong to the queue object and would
    // be lost with the old one.
    mCommandControl = ScreenCommandControl();
    mCommandControl.OnCommandShow.AddListener(this, &ScreenManager::OnShowCommand);
    mCommandControl.OnCommandHide.AddListener(this, &ScreenManager::OnHideCommand);

    engine::GameObject* root = engine::GameObject::Create("Layers", transform());
    mRootLayers = root;
    std::vector<engine::Ref<ScreenLayer>> created;
    int i = 0;
    for (EScreenLayers id : engine::Enum<EScreenLayers>::Values()) {
        const std::string name = std::to_string(i++) + " - " + engine::Enum<EScreenLayers>::Name(id);
        engine::GameObject* go = engine::GameObject::Create(name, root->transform());
        ScreenLayer* layer = go->AddComponent<ScreenLayer>();
        layer->Init(id, go, m_LayerMap[id]);
        mLayerList[id] = layer;
        created.emplace_back(layer);
    }

    for (EScreen id : engine::Enum<EScreen>::Values())
        (void)m_ScreenMap[id];

    // The layers were created in enum order, bottom first, while the collection and the searches
    // over it expect the top layer first.
    std::reverse(created.begin(), created.end());
    mTopToBottomScreenCollection = TopToBottomLayerScreenCollection(std::move(created));

    // The keyboard focus moves through the screens on top; the provider lives as long as this manager.
    engine::Ref<ScreenManager> self(this);
    // The lambda tests a Ref on each call, so once the manager is gone it returns an empty list
    // instead of reaching a dead object.
    ui::FocusManager::SetScopeProvider([self] { return self ? self->FocusRoots() : std::vector<ui::FocusRoot>{}; });
}

// Walks from the top down and collects the screens that can take the focus. A screen of a
// stacking, non-blocking layer is added and the walk goes on; the first usable screen of a
// blocking or single-screen layer is added and ends it. An overlay over two popups thus gives two
// roots, the overlay and the upper popup. Skipped screens do not end the walk.
std::vector<ui::FocusRoot> ScreenManager::FocusRoots() const {
    std::vector<ui::FocusRoot> roots;
    for (const auto& layer : mTopToBottomScreenCollection.Layers()) {
        if (!layer)
            continue;
        for (BaseScreen* screen : layer->EnumerateScreensTopToBottom().ToList()) {
            if (!screen || !screen->IsInitialized() || !screen->gameObject()->activeInHierarchy() ||
                !screen->IsInteractable())
                continue;
            ui::FocusRoot root;
            root.root = screen->transform();
            root.first = screen->FirstSelected();
            root.key = screen->TemplateName();
            engine::Ref<ui::Button> back = screen->m_BackBtn;
            // Searching backwards from position 0 is a prefix test, so BTN_Back2 matches as well,
            // while BTN_Close must match in full. The names still count when the screen has no
            // linked back button.
            root.avoid = [back](const ui::Selectable* s) {
                const std::string& name = s->gameObject()->name;
                return s == back.get() || name.rfind("BTN_Back", 0) == 0 || name == "BTN_Close";
            };
            roots.push_back(std::move(root));
            const ScreenLayerData& data = layer->LayerData();
            if (data.m_BlockInput || !data.m_MultipleScreens)
                return roots;
        }
    }
    return roots;
}

void ScreenManager::Update() {
    // Stepped before the key test, because the early returns below would otherwise keep the queue
    // from moving.
    mCommandControl.ProcessCommand();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape))
        return;
    // The back key first puts the on-screen keyboard away, as it does on a device.
    if (ui::OnScreenKeyboard* keyboard = ui::OnScreenKeyboard::shown()) {
        keyboard->Dismiss();
        return;
    }
    OfferApplicationBack();
}

void ScreenManager::OfferApplicationBack() {
    // Held as Refs, since a screen that handles the request may destroy others further down the
    // list. The first screen that answers true keeps the request from those below it.
    std::vector<engine::Ref<BaseScreen>> screens;
    for (BaseScreen* s : mTopToBottomScreenCollection.ToList())
        screens.emplace_back(s);
    for (const auto& ref : screens) {
        BaseScreen* s = ref.get();
        if (s && s->ApplicationBackRequested())
            return;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Showing

const ScreenData& ScreenManager::ScreenDataOf(EScreen aScreenId) const {
    // ValidateShow calls this before any coroutine starts, so a missing template throws straight
    // to whoever asked for the show.
    const ScreenData& data = m_ScreenMap[aScreenId];
    if (!data.m_Screen) {
        throw std::out_of_range("The screen map has no template for '" + engine::Enum<EScreen>::Name(aScreenId) +
                                "', so it cannot be shown.");
    }
    return data;
}

bool ScreenManager::Show(EScreen aScreenId, EScreenHistory aScreenHistory, bool aBackward) {
    return RequestShow(aScreenId, {}, aScreenHistory, aBackward, false);
}

bool ScreenManager::ShowWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory,
                                      bool aBackward) {
    return RequestShow(aScreenId, std::move(aParam), aScreenHistory, aBackward, false);
}

bool ScreenManager::ShowPopupWithParameter(EScreen aScreenId, std::any aParam) {
    return ShowWithParameter(aScreenId, std::move(aParam), EScreenHistory::Register, false);
}

bool ScreenManager::ShowInstant(EScreen aScreenId, EScreenHistory aScreenHistory, bool aBackward) {
    return RequestShow(aScreenId, {}, aScreenHistory, aBackward, true);
}

bool ScreenManager::ShowInstantWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory,
                                             bool aBackward) {
    return RequestShow(aScreenId, std::move(aParam), aScreenHistory, aBackward, true);
}

bool ScreenManager::ShowInstantPopupWithParameter(EScreen aScreenId, std::any aParam) {
    return ShowInstantWithParameter(aScreenId, std::move(aParam), EScreenHistory::Register, false);
}

// True means that the request was accepted or ignored as a duplicate, not that the screen is
// visible yet. Creation happens in ShowTask, whose failures are logged by FailShow instead of
// being returned; false comes from a current top screen that refused to hide.
bool ScreenManager::RequestShow(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory, bool aBackward,
                                bool aInstant) {
    // A second show of an id whose first show has not been recorded yet is not told apart from the first: ignored.
    if (mPendingShows.count(aScreenId))
        return true;
    // Instant shows never wait for a group, so they add nothing to it.
    if (!ValidateShow(aScreenId, aBackward, !aInstant))
        return false;
    // Read now, because the group may be closed by the time the instance is ready. The show must
    // still fill the group command that ValidateShow made wait for it.
    const bool grouped = mCommandControl.IsGrouping();
    StartCoroutine(ShowTask(aScreenId, aScreenHistory, aBackward, std::move(aParam), grouped, aInstant));
    return true;
}

bool ScreenManager::ValidateShow(EScreen aScreenId, bool aBackward, bool aAddPending) {
    const ScreenData& data = ScreenDataOf(aScreenId);
    const ScreenLayerData& layerData = m_LayerMap[data.m_DefaultLayer];
    // In a single-screen layer the top screen leaves first, even if it is the requested one: Hide
    // takes it off mScreenList, so HaveScreen below is false and a fresh instance is made. In a
    // stacking layer the existing screen stays instead.
    if (!layerData.m_MultipleScreens) {
        ScreenLayer* layer = FindLayer(data.m_DefaultLayer);
        if (layer && layer->HaveScreen()) {
            if (BaseScreen* top = layer->GetTopScreen()) {
                EScreen topId = top->ScreenId();
                // The top child may still be waiting for Init, which hands it its id, so the id is
                // looked up here by the instance pointer.
                for (const auto& [id, pending] : mPendingShows) {
                    if (pending.get() == top)
                        topId = id;
                }
                if (!Hide(topId, aBackward))
                    return false;
            }
        }
    }
    // A screen that stays on display creates no instance, so it must not make the group wait for one.
    if (aAddPending && mCommandControl.IsGrouping() && !HaveScreen(aScreenId)) {
        mCommandControl.PendingCommand(ShowKind(aBackward), aScreenId);
    }
    return true;
}

engine::Task<> ScreenManager::ShowTask(EScreen aScreenId, EScreenHistory aHistory, bool aBackward, std::any aParam,
                                       bool aGrouped, bool aInstant) {
    if (HaveScreen(aScreenId))
        co_return;  // on display or being shown: not initialised again
    // Copied, so that the template and the layer stay the same for this show across the frame
    // wait.
    const ScreenData data = m_ScreenMap[aScreenId];
    // The null entry reserves the id before an instance exists, which makes RequestShow ignore a
    // second request. CreateScreen replaces it with the instance.
    mPendingShows[aScreenId] = nullptr;
    engine::Ref<BaseScreen> screen;
    std::string failure;
    try {
        screen = co_await CreateScreen(aScreenId, data);
        if (!screen)
            failure = "the new instance was destroyed before it could be initialised";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) {
        try {
            screen->Init(aScreenId, aHistory, data.m_DefaultLayer, std::move(aParam));
        } catch (const std::exception& e) {
            failure = std::string("its initialisation failed: ") + e.what();
            if (screen)
                engine::Object::Destroy(screen->gameObject());
        }
    }
    // Erased on success and failure alike; an entry left behind would make RequestShow ignore this
    // id from then on.
    mPendingShows.erase(aScreenId);
    if (!failure.empty()) {
        // An instant show added nothing to the group, so it has nothing to cancel there.
        FailShow(aScreenId, aBackward, aGrouped && !aInstant, failure);
        co_return;
    }
    if (aInstant) {
        OnShowCommand(screen.get(), aBackward);
    } else if (aGrouped) {
        mCommandControl.FillPendingCommand(ShowKind(aBackward), screen.get());
    } else {
        mCommandControl.SendCommand(ShowKind(aBackward), screen.get());
    }
    // From here on HaveScreen and Hide know the screen. In an instant show the OnScreenShow
    // listeners have already run by this time.
    mScreenList[aScreenId] = screen;
}

void ScreenManager::FailShow(EScreen aScreenId, bool aBackward, bool aGrouped, const std::string& aWhy) {
    engine::Debug::LogError("Screen '" + engine::Enum<EScreen>::Name(aScreenId) + "' cannot be shown: " + aWhy);
    // Without this the group's show command would keep waiting for an id that no longer comes, and
    // the other screens of the group with it.
    if (aGrouped)
        mCommandControl.CancelPending(ShowKind(aBackward), aScreenId);
}

engine::Task<engine::Ref<BaseScreen>> ScreenManager::CreateScreen(EScreen aScreenId, ScreenData aData) {
    engine::GameObject* instance = engine::Object::Instantiate(aData.m_Screen.get());
    BaseScreen* screen = instance->GetComponent<BaseScreen>();
    if (!screen) {
        engine::Object::Destroy(instance);
        throw std::runtime_error("its template carries no screen component on its root");
    }
    // Recorded before RegisterScreen makes the instance a child of its layer, because from then on
    // ValidateShow can find it as the top screen and needs its id.
    mPendingShows[aScreenId] = screen;
    try {
        RegisterScreen(screen, aData.m_DefaultLayer);
    } catch (...) {
        // The instance already exists when registering fails, so it is destroyed before the error
        // goes on to ShowTask, which logs it.
        engine::Object::Destroy(instance);
        throw;
    }
    engine::Ref<BaseScreen> ref = screen;
    screen->VisibleStateChanged.AddListener(
        [this, ref](bool aVisible) {
            if (!aVisible && ref)
                OnScreenHidden(ref.get());
        },
        this);
    // Listeners get the screen before its Init, so its id and parameters have not been handed over
    // yet.
    ScreenInstantiated.Invoke(screen);
    screen->PreActivate();
    // The screen may be destroyed during this frame; the returned Ref is then empty, which
    // ShowTask treats as a failed show.
    co_await engine::NextFrame();
    co_return ref;
}

void ScreenManager::OnShowCommand(BaseScreen* aScreen, bool aBackward) {
    if (!aScreen)
        return;
    // Recorded when the command runs, not when the show is requested, so the history follows the
    // order in which screens really appear.
    mHistory.Register(*aScreen, aScreen->Parameters());
    aScreen->Show(aBackward);
    OnScreenShow.Invoke(aScreen);
}

// ---------------------------------------------------------------------------------------------------------------
// Hiding

bool ScreenManager::Hide(EScreen aScreenId, bool aBackward) {
    auto it = mScreenList.find(aScreenId);
    // A screen that was never shown, or was destroyed elsewhere, counts as hidden; a dead entry is
    // dropped on the way.
    if (it == mScreenList.end() || !it->second) {
        if (it != mScreenList.end())
            mScreenList.erase(it);
        return true;
    }
    BaseScreen* screen = it->second.get();
    if (!screen->HideRequested())
        return false;
    screen->PreDeactivate();
    if (mCommandControl.IsGrouping()) {
        // The instance is passed along with its id, so the group's hide command has nothing to
        // wait for on its account.
        mCommandControl.PendingCommand(HideKind(aBackward), aScreenId, screen);
    } else {
        mCommandControl.SendCommand(HideKind(aBackward), screen);
    }
    // The id is free as soon as the hide is accepted, although the old instance may still be
    // queued or animating. A new instance of the same id can be requested meanwhile.
    mScreenList.erase(aScreenId);
    return true;
}

bool ScreenManager::HideInstant(EScreen aScreenId, bool aBackward) {
    auto it = mScreenList.find(aScreenId);
    if (it == mScreenList.end() || !it->second) {
        if (it != mScreenList.end())
            mScreenList.erase(it);
        return true;
    }
    // A Ref of its own keeps hold of the screen after the list entry is erased. The entry goes
    // first, so OnScreenHide listeners already find the screen absent.
    engine::Ref<BaseScreen> screen = it->second;
    if (!screen->HideRequested())
        return false;
    mScreenList.erase(it);
    OnHideCommand(screen.get(), aBackward);
    return true;
}

// Works from the top screen down and stops at the first one that refuses; those hidden before it
// stay hidden.
bool ScreenManager::HideInstantAllScreenFromLayer(EScreenLayers aLayerId, bool aBackward) {
    std::vector<engine::Ref<BaseScreen>> screens;
    for (BaseScreen* s : GetAllScreenFromLayer(aLayerId))
        screens.emplace_back(s);
    for (const auto& s : screens) {
        if (s && !HideInstant(s->ScreenId(), aBackward))
            return false;
    }
    return true;
}

void ScreenManager::OnHideCommand(BaseScreen* aScreen, bool aBackward) {
    if (!aScreen)
        return;
    // A screen shown over others (a popup, an overlay) leaves the history as it closes, so that no later back
    // step reopens it; a screen that its layer replaces keeps its entry, the way back to it.
    if (m_LayerMap.ContainsKey(aScreen->Layer()) && m_LayerMap[aScreen->Layer()].m_MultipleScreens)
        mHistory.Remove(aScreen->ScreenId());
    aScreen->Hide(aBackward);
    OnScreenHide.Invoke(aScreen);
}

void ScreenManager::OnScreenHidden(BaseScreen* aScreen) {
    ScreenLayer* layer = aScreen->transform()->parent()
                             ? aScreen->transform()->parent()->gameObject()->GetComponent<ScreenLayer>()
                             : nullptr;
    // The leaving screen is still a child of its layer here, so a count of 1 means that it is the
    // last one. With 2, another screen remains and the layers below are left as they are.
    if (layer && layer->ScreenCount() <= 1 && !BlockingScreenAbove(layer->LayerId())) {
        for (ScreenLayer* below : LayersBelow(layer->LayerId())) {
            for (BaseScreen* s : below->EnumerateScreensTopToBottom().ToList())
                s->SetInteractable(true);
        }
    }
    engine::Object::Destroy(aScreen->gameObject());
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

bool ScreenManager::Back() {
    if (!mHistory.HaveHistory())
        return false;
    // With A, B in the history, B is asked and hidden, its entry is popped, and A is shown again
    // with its stored parameters. Registering A then adds nothing, because it is already on top.
    const EScreen top = mHistory.Back().mScreenId;
    if (!RequestBack(top) || !Hide(top, true))
        return false;
    // Popped only after both requests were granted, so a refusal leaves the history unchanged.
    mHistory.Unregister();
    // The last screen has been hidden by now, yet the answer is false because there is nothing to
    // return to.
    if (mHistory.IsEmpty())
        return false;
    const SScreenInfo previous = mHistory.Back();
    return ShowWithParameter(previous.mScreenId, previous.mScreenParameters, EScreenHistory::Register, true);
}

bool ScreenManager::RequestBack(EScreen aScreenId) {
    auto it = mScreenList.find(aScreenId);
    // A screen that is not on display has no say, so the step back may go on.
    if (it == mScreenList.end() || !it->second)
        return true;
    return it->second->BackRequested();
}

void ScreenManager::PopHistoryUntil(EScreen aScreenId) {
    mHistory.PopUntil(aScreenId);
}

void ScreenManager::BeginScreenGroup() {
    mCommandControl.BeginGroup();
}

void ScreenManager::EndScreenGroup() {
    // Closed before the release starts, so requests made while SendPending still waits for screens
    // go straight to the queue.
    mCommandControl.EndGroup();
    StartCoroutine(mCommandControl.SendPending());
}

// ---------------------------------------------------------------------------------------------------------------
// Layers

bool ScreenManager::HaveScreen(EScreen aScreenId) const {
    auto it = mScreenList.find(aScreenId);
    return it != mScreenList.end() && it->second;
}

std::vector<BaseScreen*> ScreenManager::GetAllScreenFromLayer(EScreenLayers aLayerId) const {
    ScreenLayer* layer = FindLayer(aLayerId);
    return layer ? layer->EnumerateScreensTopToBottom().ToList() : std::vector<BaseScreen*>{};
}

ScreenLayer* ScreenManager::FindLayer(EScreenLayers aLayerId) const {
    auto it = mLayerList.find(aLayerId);
    return it == mLayerList.end() ? nullptr : it->second.get();
}

std::vector<ScreenLayer*> ScreenManager::LayersAbove(EScreenLayers aLayerId) const {
    // The list runs top first, so everything before the match lies above it. An id that is not
    // found yields all layers here, but none in LayersBelow.
    std::vector<ScreenLayer*> out;
    for (const auto& l : mTopToBottomScreenCollection.Layers()) {
        if (!l)
            continue;
        if (l->LayerId() == aLayerId)
            break;
        out.push_back(l.get());
    }
    return out;
}

std::vector<ScreenLayer*> ScreenManager::LayersBelow(EScreenLayers aLayerId) const {
    std::vector<ScreenLayer*> out;
    bool found = false;
    for (const auto& l : mTopToBottomScreenCollection.Layers()) {
        if (!l)
            continue;
        if (found)
            out.push_back(l.get());
        if (l->LayerId() == aLayerId)
            found = true;
    }
    return out;
}

bool ScreenManager::BlockingScreenAbove(EScreenLayers aLayerId) const {
    for (ScreenLayer* l : LayersAbove(aLayerId)) {
        // A blocking layer without screens blocks nothing.
        if (l->LayerData().m_BlockInput && l->HaveScreen())
            return true;
    }
    return false;
}

void ScreenManager::RegisterScreen(engine::Component* aComponent, EScreenLayers aLayerId) {
    if (!aComponent)
        return;
    // Checked before the screen joins its layer, so a throw leaves the layer unchanged.
    auto* canvas = aComponent->GetComponent<ui::Canvas>();
    if (!canvas) {
        throw std::runtime_error("'" + aComponent->gameObject()->name +
                                 "' has no canvas on its root, so the screen camera cannot be set");
    }
    canvas->worldCamera = m_ScreenCamera;
    // The canvas now uses m_ScreenCamera, so a camera brought along by the template is removed.
    if (auto* camera = aComponent->GetComponentInChildren<graphics::Camera>(true))
        engine::Object::Destroy(camera);
    SetLayer(aComponent, aLayerId);
}

void ScreenManager::SetLayer(engine::Component* aComponent, EScreenLayers aLayerId) {
    ScreenLayer* layer = FindLayer(aLayerId);
    if (!layer)
        return;
    // Covers the new screen itself, which may arrive underneath a popup that is already open.
    const bool blocked = BlockingScreenAbove(aLayerId);
    layer->AddScreen(aComponent);
    if (auto* screen = dynamic_cast<BaseScreen*>(aComponent))
        screen->SetInteractable(!blocked);
    for (const auto& l : mTopToBottomScreenCollection.Layers()) {
        if (!l || !l->HaveScreen())
            continue;
        if (l->LayerData().m_BlockInput) {
            for (ScreenLayer* below : LayersBelow(l->LayerId())) {
                for (BaseScreen* s : below->EnumerateScreensTopToBottom().ToList())
                    s->SetInteractable(false);
            }
        }
        // Only the topmost layer that holds a screen is considered: if it blocks, everything below
        // is switched off, and if not, this pass changes nothing.
        break;
    }
}
