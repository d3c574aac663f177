/*
 * Runs a controller's layered state machine and applies its clips to the object and its children.
 * Update passes scaled frame time to Advance, which steps the layers in order: move the state's
 * time, apply the pose, fire clip events, call the behaviours, then look for a transition.
 * Parameter values sit in the same order as the controller's parameters, so an index from
 * FindParameter serves both. Behaviours and event receivers may destroy this animator or change
 * its controller, so the stepping code tests for both after such calls before it goes on.
 */
#include "platform/animation/Animator.h"

#include <cmath>
#include <exception>

#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace animation {

using PT = AnimatorControllerParameterType;

void Animator::SetController(ControllerPtr controller) {
    mController = std::move(controller);
    // Values, layer states and cached targets all belong to the previous controller. Parameters
    // get their defaults right away, so the setters work before the first update; the layers are
    // built later by EnsureStarted.
    mParams.clear();
    mLayers.clear();
    mBindings.clear();
    mStarted = false;
    if (!mController)
        return;
    for (const auto& p : mController->parameters)
        mParams.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

int Animator::layerCount() const {
    return mController ? static_cast<int>(mController->layers.size()) : 0;
}

int Animator::ParamIndex(const std::string& name, PT type, const char* what) const {
    int i = mController ? mController->FindParameter(name) : -1;
    if (i < 0) {
        std::string where = gameObject() ? gameObject()->name : std::string("?");
        engine::Debug::LogWarning("Animator on '" + where + "': parameter '" + name + "' does not exist" +
                                  (mController ? " in controller '" + mController->name + "'" : " (no controller)") +
                                  "; add it to the controller");
        return -1;
    }
    // A trigger is stored as a flag, so SetBool and GetBool accept one too. The reverse does not
    // hold: SetTrigger on a bool parameter logs a warning and changes nothing.
    if (mParams[i].type != type && !(type == PT::Bool && mParams[i].type == PT::Trigger)) {
        engine::Debug::LogWarning("Animator on '" + gameObject()->name + "': parameter '" + name + "' is not a " +
                                  what);
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, PT::Trigger, "trigger"); i >= 0)
        mParams[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, PT::Trigger, "trigger"); i >= 0)
        mParams[i].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamIndex(name, PT::Bool, "bool"); i >= 0)
        mParams[i].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    int i = ParamIndex(name, PT::Bool, "bool");
    return i >= 0 && mParams[i].b;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParamIndex(name, PT::Int, "integer"); i >= 0)
        mParams[i].i = value;
}
int Animator::GetInteger(const std::string& name) const {
    int i = ParamIndex(name, PT::Int, "integer");
    return i >= 0 ? mParams[i].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamIndex(name, PT::Float, "float"); i >= 0)
        mParams[i].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParamIndex(name, PT::Float, "float");
    return i >= 0 ? mParams[i].f : 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    return mController && mController->FindParameter(name) >= 0;
}

void Animator::EnsureStarted() {
    if (mStarted || !mController)
        return;
    // Marked before the default states are entered, because an entry behaviour may call Play or
    // ask for the state info, and both come back here; without the mark the start would run again
    // inside itself.
    mStarted = true;
    mLayers.assign(mController->layers.size(), {});
    engine::Ref<Animator> self(this);
    for (size_t l = 0; l < mController->layers.size(); ++l) {
        const auto& layer = mController->layers[l];
        if (layer.states.empty())
            continue;
        SwitchState(static_cast<int>(l), layer.defaultState, 0.0f);
        if (!self)
            return;
    }
}

AnimatorStateInfo Animator::Info(int layer) const {
    AnimatorStateInfo info;
    if (!mController || layer < 0 || layer >= static_cast<int>(mLayers.size()))
        return info;
    const LayerState& ls = mLayers[layer];
    if (ls.state < 0)
        return info;
    const auto& l = mController->layers[layer];
    const AnimatorState& s = l.states[ls.state];
    info.name = s.name;
    info.fullPath = l.name + "." + s.name;
    info.length = s.length();
    // The value is not wrapped for loops: a state of 2 seconds that has run for 5 reports 2.5. An
    // exit time above 1 can therefore ask for several cycles.
    info.normalizedTime = ls.time / info.length;
    info.speed = s.speed;
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // A query made before the first update still has to report the default state, so even this
    // const call may start the layers and run their entry behaviours.
    const_cast<Animator*>(this)->EnsureStarted();
    return Info(layer);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!mController) {
        engine::Debug::LogWarning("Animator on '" + gameObject()->name + "' cannot play '" + stateName +
                                  "': it has no controller; set one with SetController");
        return;
    }
    // The default states are entered first, so the requested state replaces them through a normal
    // exit and entry.
    EnsureStarted();
    bool found = false;
    engine::Ref<Animator> self(this);
    for (int l = 0; l < static_cast<int>(mController->layers.size()); ++l) {
        // A negative layer means every layer that has a state of this name.
        if (layer >= 0 && l != layer)
            continue;
        int s = mController->layers[l].FindState(stateName);
        if (s < 0)
            continue;
        found = true;
        // The start is given as a fraction of the state's length: 0.5 in a state of 4 seconds
        // starts at second 2.
        float t = normalizedTime * mController->layers[l].states[s].length();
        SwitchState(l, s, t);
        if (!self)
            return;
        // The pose is applied at once, so the object does not show the old one until the next
        // update.
        ApplyPose(l);
    }
    if (!found) {
        engine::Debug::LogWarning("Animator on '" + gameObject()->name + "': state '" + stateName +
                                  "' not found in controller '" + mController->name + "'");
    }
}

void Animator::SwitchState(int layer, int state, float time) {
    engine::Ref<Animator> self(this);
    // This reference keeps the states and their behaviour lists alive while the callbacks run.
    ControllerPtr keep = mController;  // a behaviour may replace the controller
    const auto& l = keep->layers[layer];
    LayerState& ls = mLayers[layer];
    if (ls.state >= 0) {
        AnimatorStateInfo info = Info(layer);
        auto behaviours = l.states[ls.state].behaviours;
        for (const auto& b : behaviours) {
            b->OnStateExit(*this, info, layer);
            // With another controller set, the layer index and the target state no longer belong
            // to the current layers, so the switch is given up before anything is stored.
            if (!self || mController != keep)
                return;
        }
    }
    mLayers[layer].state = state;
    mLayers[layer].time = time;
    // Read again after the layer was changed, so entry behaviours receive the new state's info,
    // while the exit behaviours above received the old one's.
    AnimatorStateInfo info = Info(layer);
    auto behaviours = l.states[state].behaviours;
    for (const auto& b : behaviours) {
        b->OnStateEnter(*this, info, layer);
        if (!self || mController != keep)
            return;
    }
}

bool Animator::Evaluate(const AnimatorCondition& c) const {
    int i = mController->FindParameter(c.parameter);
    // A condition on a parameter that does not exist fails in every mode, IfNot included, so its
    // transition is never taken.
    if (i < 0)
        return false;
    const Param& p = mParams[i];
    float v = p.type == PT::Float ? p.f : static_cast<float>(p.i);
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return p.b;
        case AnimatorConditionMode::IfNot:
            return !p.b;
        case AnimatorConditionMode::Greater:
            return v > c.threshold;
        case AnimatorConditionMode::Less:
            return v < c.threshold;
        case AnimatorConditionMode::Equals:
            return v == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

bool Animator::TryTransitions(int layer, const std::vector<AnimatorStateTransition>& transitions, bool fromAny) {
    const LayerState& ls = mLayers[layer];
    float normalized = Info(layer).normalizedTime;
    for (const AnimatorStateTransition& t : transitions) {
        // Without this test, an any-state transition whose bool stays set would restart its own
        // destination on every step.
        if (fromAny && !t.canTransitionToSelf && t.destinationState == ls.state)
            continue;
        if (t.hasExitTime && normalized < t.exitTime)
            continue;
        bool ok = true;
        // All conditions must hold; a transition without conditions depends on its exit time
        // alone, or is taken at once if it has none.
        for (const AnimatorCondition& c : t.conditions)
            ok = ok && Evaluate(c);
        if (!ok)
            continue;
        // Triggers are used up only when their transition is really taken, so one set early waits
        // until the exit time and the other conditions allow it. They are cleared before the
        // switch, so a trigger that a behaviour sets again during the switch is kept for the next
        // transition.
        for (const AnimatorCondition& c : t.conditions) {
            int i = mController->FindParameter(c.parameter);
            if (i >= 0 && mParams[i].type == PT::Trigger)
                mParams[i].b = false;
        }
        // The first transition that passes wins, which makes their order in the list their
        // priority.
        SwitchState(layer, t.destinationState, 0.0f);
        return true;
    }
    return false;
}

void Animator::StepLayer(int layer, float dt) {
    engine::Ref<Animator> self(this);
    ControllerPtr keep = mController;  // callbacks may replace the controller
    LayerState& ls = mLayers[layer];
    if (ls.state < 0)
        return;
    const AnimatorState& s = keep->layers[layer].states[ls.state];
    float from = ls.time;
    ls.time += dt * s.speed;
    // Both ends of the step are copied here, because the callbacks below may move the layer to
    // another time.
    float to = ls.time;
    // The pose comes before the events, so receivers see the object as it stands at the end of
    // this step.
    ApplyPose(layer);
    FireEvents(layer, from, to);
    if (!self || mController != keep)
        return;
    AnimatorStateInfo info = Info(layer);
    auto behaviours = s.behaviours;
    for (const auto& b : behaviours) {
        b->OnStateUpdate(*this, info, layer);
        if (!self || mController != keep)
            return;
    }
    const auto& l = keep->layers[layer];
    // Any-state transitions are tried first, and at most one transition is taken per layer and
    // step.
    bool moved = TryTransitions(layer, l.anyStateTransitions, true);
    if (!self || mController != keep)
        return;
    // The state is looked up again because an event receiver or a behaviour may have called Play
    // since the step began.
    if (!moved)
        moved = TryTransitions(layer, l.states[mLayers[layer].state].transitions, false);
    if (!self || mController != keep)
        return;
    // Shows the start of the new state in this same step; otherwise the old state's pose would
    // stay until the next one.
    if (moved)
        ApplyPose(layer);
}

void Animator::Advance(float deltaTime) {
    if (!mController)
        return;
    EnsureStarted();
    engine::Ref<Animator> self(this);
    ControllerPtr keep = mController;  // a callback may replace the controller
    for (int l = 0; l < static_cast<int>(mLayers.size()); ++l) {
        // The delta is used as given; the animator's own speed is applied in Update, and each
        // state's speed in StepLayer.
        StepLayer(l, deltaTime);
        if (!self || mController != keep)
            return;
    }
}

void Animator::Update() {
    Advance(engine::Time::deltaTime() * speed);
}

engine::Transform* Animator::Resolve(const std::string& path) {
    if (path.empty())
        return transform();
    auto it = mBindings.find(path);
    // A cached target that is gone, or was never found, yields null here and is searched for
    // again, so a child added later under that path is picked up.
    if (it != mBindings.end()) {
        if (engine::Transform* t = it->second.get())
            return t;
    }
    engine::Transform* t = transform()->Find(path);
    mBindings[path] = t;
    return t;
}

void Animator::ApplyPose(int layer) {
    const LayerState& ls = mLayers[layer];
    if (ls.state < 0)
        return;
    const AnimatorState& s = mController->layers[layer].states[ls.state];
    if (!s.clip)
        return;
    const AnimationClip& clip = *s.clip;
    float t = ls.time;
    // A looping clip wraps and others hold their end: at second 5, a clip of 2 seconds is sampled
    // at 1 if it loops and at 2 if not. Negative times are sampled at 0.
    if (clip.length > 0)
        t = clip.loop ? std::fmod(std::fmax(t, 0.0f), clip.length) : std::fmin(std::fmax(t, 0.0f), clip.length);
    for (const AnimationTrack& track : clip.tracks) {
        engine::Transform* target = Resolve(track.path);
        if (!target)
            continue;
        TrackValue v = track.Evaluate(t);
        switch (track.property) {
            case TrackProperty::LocalPosition:
                target->SetLocalPosition({v.x, v.y, v.z});
                break;
            case TrackProperty::AnchoredPosition:
                // Tracks for a RectTransform are skipped silently on a plain transform, as are the
                // colour and alpha tracks below when their component is absent.
                if (auto* rt = dynamic_cast<ui::RectTransform*>(target))
                    rt->SetAnchoredPosition({v.x, v.y});
                break;
            case TrackProperty::LocalScale:
                target->SetLocalScale({v.x, v.y, v.z});
                break;
            case TrackProperty::Rotation:
                target->SetLocalRotation(v.x);
                break;
            case TrackProperty::SizeDelta:
                if (auto* rt = dynamic_cast<ui::RectTransform*>(target))
                    rt->SetSizeDelta({v.x, v.y});
                break;
            case TrackProperty::Color:
                if (auto* g = target->gameObject()->GetComponent<ui::Graphic>())
                    g->SetColor({v.x, v.y, v.z, v.w});
                break;
            case TrackProperty::GraphicAlpha:
                if (auto* g = target->gameObject()->GetComponent<ui::Graphic>()) {
                    // Only the alpha is replaced, so a colour set by another track or by other
                    // code survives.
                    engine::Color c = g->color();
                    c.a = v.x;
                    g->SetColor(c);
                }
                break;
            case TrackProperty::CanvasGroupAlpha:
                if (auto* g = target->gameObject()->GetComponent<ui::CanvasGroup>())
                    g->alpha = v.x;
                break;
            case TrackProperty::Active:
                target->gameObject()->SetActive(v.x > 0.5f);
                break;
        }
    }
}

void Animator::FireEvents(int layer, float from, float to) {
    const LayerState& ls = mLayers[layer];
    const AnimatorState& s = mController->layers[layer].states[ls.state];
    // Time that stands still or runs backwards, as with a negative speed, fires no events.
    if (!s.clip || s.clip->events.empty() || to <= from)
        return;
    const AnimationClip& clip = *s.clip;
    // The collected events are pointers into this clip, so it must outlive a receiver that changes
    // the controller.
    ClipPtr keep = s.clip;
    engine::Ref<Animator> self(this);
    std::vector<const AnimationEvent*> due;
    float len = clip.length;
    // Events in (from, to]; an event at time 0 fires when the state starts. Loops repeat them once per cycle.
    auto collect = [&](float a, float b, bool includeStart) {
        for (const AnimationEvent& e : clip.events) {
            if ((e.time > a || (includeStart && e.time >= a)) && e.time <= b)
                due.push_back(&e);
        }
    };
    if (!clip.loop || len <= 0) {
        collect(from, std::fmin(to, len > 0 ? len : to), from <= 0);
    } else {
        int cycles = 0;
        float cycleStart = std::floor(from / len) * len;
        // Goes through each cycle the step touches. In a 1-second loop, a step from 0.9 to 1.2
        // collects the events after 0.9 up to 1.0, then those from 0 up to 0.2, with the start
        // included. At most 64 cycles are covered per step, which bounds the work when a very
        // short clip meets a long delta.
        while (cycleStart < to && cycles < 64) {
            float a = from - cycleStart, b = to - cycleStart;
            collect(std::fmax(a, 0.0f), std::fmin(b, len), a <= 0);
            cycleStart += len;
            ++cycles;
        }
    }
    for (const AnimationEvent* e : due) {
        bool handled = false;
        engine::GameObject* go = gameObject();
        // Receivers are collected as Refs before the first call, because a handler may add or
        // destroy components; one destroyed in the meantime yields null below and is skipped.
        std::vector<engine::Ref<engine::Component>> receivers;
        for (engine::Component* c : go->components()) {
            if (c->IsAlive() && dynamic_cast<IAnimationEventReceiver*>(c))
                receivers.emplace_back(c);
        }
        for (const auto& ref : receivers) {
            auto* r = dynamic_cast<IAnimationEventReceiver*>(ref.get());
            if (!r)
                continue;
            try {
                // The call stands left of the "or", so every receiver hears the event even after
                // an earlier one has handled it.
                handled = r->OnAnimationEvent(*e) || handled;
            } catch (const std::exception& ex) {
                // A receiver that threw did exist, so the missing-receiver warning below is not
                // logged on top of the error.
                handled = true;
                engine::Debug::LogError("Animation event '" + e->functionName + "' on '" + go->name +
                                        "' threw: " + ex.what());
            }
            if (!self)
                return;
        }
        if (!handled) {
            engine::Debug::LogWarning("Animation event '" + e->functionName + "' of clip '" + clip.name + "' on '" +
                                      go->name +
                                      "' has no receiver: implement animation::IAnimationEventReceiver on a "
                                      "component of that object and handle the name");
        }
    }
}

}  // namespace animation
