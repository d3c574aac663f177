/*
 * Assembles an AnimatorController from chained calls and checks it as a whole before sharing it.
 * State, behaviour and transition calls work on the layer added last, so a layer has to be
 * finished before the next one starts. State names are resolved to indices at once, which means
 * states must exist before they are referred to; parameter names are resolved only in Build.
 * Transition and AnyState return a TransitionBuilder that adds conditions and exit time to the
 * transition just created inside the owner's controller.
 */
#include "platform/animation/ControllerBuilder.h"

#include <stdexcept>

namespace animation {

using PT = AnimatorControllerParameterType;

// Looks the transition up by index on each call, because adding layers, states or transitions can
// reallocate the vectors and would leave a stored reference dangling. A negative mState selects
// the any-state list. Layer 1, state 0, index 2 gives layers[1].states[0].transitions[2]. The
// owner must still exist when this runs.
AnimatorStateTransition& ControllerBuilder::TransitionBuilder::Get() {
    auto& layer = mOwner.mController.layers[mLayer];
    return mState < 0 ? layer.anyStateTransitions[mIndex] : layer.states[mState].transitions[mIndex];
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::Add(AnimatorConditionMode mode,
                                                                                const std::string& parameter,
                                                                                float threshold) {
    // The parameter name is not checked here, so a parameter may be declared after the transitions
    // that test it, as long as that happens before Build.
    Get().conditions.push_back({mode, parameter, threshold});
    return *this;
}

ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::If(const std::string& p) {
    // If and IfNot test a flag, so 0 merely fills the threshold.
    return Add(AnimatorConditionMode::If, p, 0);
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::IfNot(const std::string& p) {
    return Add(AnimatorConditionMode::IfNot, p, 0);
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::Greater(const std::string& p, float t) {
    return Add(AnimatorConditionMode::Greater, p, t);
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::Less(const std::string& p, float t) {
    return Add(AnimatorConditionMode::Less, p, t);
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::Equals(const std::string& p, float t) {
    return Add(AnimatorConditionMode::Equals, p, t);
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::NotEqual(const std::string& p, float t) {
    return Add(AnimatorConditionMode::NotEqual, p, t);
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::ExitTime(float normalizedTime) {
    Get().hasExitTime = true;
    Get().exitTime = normalizedTime;
    return *this;
}
ControllerBuilder::TransitionBuilder& ControllerBuilder::TransitionBuilder::CanTransitionToSelf(bool value) {
    Get().canTransitionToSelf = value;
    return *this;
}

ControllerBuilder::ControllerBuilder(std::string name) {
    mController.name = std::move(name);
    // Starting with one unnamed-by-the-caller layer keeps front() and back() valid, so states can
    // be added without calling Layer first.
    mController.layers.emplace_back();
}

ControllerBuilder& ControllerBuilder::Float(const std::string& name, float v) {
    // The values are positional: name, type, then the float, int and bool defaults. Reordering the
    // fields of AnimatorControllerParameter would break these four methods.
    mController.parameters.push_back({name, PT::Float, v, 0, false});
    return *this;
}
ControllerBuilder& ControllerBuilder::Int(const std::string& name, int v) {
    mController.parameters.push_back({name, PT::Int, 0, v, false});
    return *this;
}
ControllerBuilder& ControllerBuilder::Bool(const std::string& name, bool v) {
    mController.parameters.push_back({name, PT::Bool, 0, 0, v});
    return *this;
}
ControllerBuilder& ControllerBuilder::Trigger(const std::string& name) {
    mController.parameters.push_back({name, PT::Trigger, 0, 0, false});
    return *this;
}

ControllerBuilder& ControllerBuilder::Layer(const std::string& name) {
    auto& first = mController.layers.front();
    // A lone layer without states is renamed instead of followed by a new one, otherwise the
    // initial layer would stay empty and Build would refuse it. Layer("A"), State("x"), Layer("B")
    // gives two layers, A and B.
    if (mController.layers.size() == 1 && first.states.empty()) {
        first.name = name;
    } else {
        AnimatorControllerLayer layer;
        layer.name = name;
        mController.layers.push_back(std::move(layer));
    }
    return *this;
}

ControllerBuilder& ControllerBuilder::State(const std::string& name, ClipPtr clip, float speed) {
    auto& layer = mController.layers.back();
    // FindState also matches the "Layer.State" form, so with "Idle" in "Base Layer", a new state
    // called "Base Layer.Idle" is refused too.
    if (layer.FindState(name) >= 0) {
        throw std::invalid_argument("Controller '" + mController.name + "' already has a state '" + name +
                                    "' in layer '" + layer.name + "'; state names must be unique per layer");
    }
    AnimatorState s;
    s.name = name;
    s.clip = std::move(clip);
    s.speed = speed;
    // States are only appended, so indices already stored in transitions and defaultState stay
    // right. The first state gets index 0 and is the default unless DefaultState picks another.
    layer.states.push_back(std::move(s));
    return *this;
}

// Searches the last layer only, so a transition cannot join two layers; `role` just words the
// error message.
int ControllerBuilder::StateIndex(const std::string& name, const char* role) const {
    const auto& layer = mController.layers.back();
    int i = layer.FindState(name);
    if (i < 0) {
        throw std::invalid_argument("Controller '" + mController.name + "': " + role + " state '" + name +
                                    "' is not in layer '" + layer.name + "'; add it with State() first");
    }
    return i;
}

ControllerBuilder& ControllerBuilder::Behaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> b) {
    if (!b)
        throw std::invalid_argument("Controller '" + mController.name + "': a null behaviour for state '" + state +
                                    "'");
    mController.layers.back().states[StateIndex(state, "the behaviour's")].behaviours.push_back(std::move(b));
    return *this;
}

ControllerBuilder& ControllerBuilder::DefaultState(const std::string& state) {
    mController.layers.back().defaultState = StateIndex(state, "the default");
    return *this;
}

ControllerBuilder::TransitionBuilder ControllerBuilder::Transition(const std::string& from, const std::string& to) {
    // Both names are resolved before anything is appended, so an unknown state throws without
    // leaving a half-made transition behind.
    int f = StateIndex(from, "the source");
    int t = StateIndex(to, "the destination");
    auto& transitions = mController.layers.back().states[f].transitions;
    AnimatorStateTransition tr;
    tr.destinationState = t;
    transitions.push_back(tr);
    return TransitionBuilder(*this, static_cast<int>(mController.layers.size()) - 1, f,
                             static_cast<int>(transitions.size()) - 1);
}

ControllerBuilder::TransitionBuilder ControllerBuilder::AnyState(const std::string& to) {
    int t = StateIndex(to, "the destination");
    auto& transitions = mController.layers.back().anyStateTransitions;
    AnimatorStateTransition tr;
    tr.destinationState = t;
    transitions.push_back(tr);
    // The -1 in place of a source state makes Get use the any-state list.
    return TransitionBuilder(*this, static_cast<int>(mController.layers.size()) - 1, -1,
                             static_cast<int>(transitions.size()) - 1);
}

ControllerPtr ControllerBuilder::Build() const {
    auto check = [this](const AnimatorStateTransition& t, const std::string& where) {
        for (const auto& c : t.conditions) {
            int p = mController.FindParameter(c.parameter);
            if (p < 0) {
                throw std::invalid_argument("Controller '" + mController.name + "': a transition " + where +
                                            " tests the unknown parameter '" + c.parameter + "'; declare it first");
            }
            PT type = mController.parameters[p].type;
            bool boolMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
            // The two sides must agree: flag modes need a Bool or Trigger, comparisons a Float or
            // Int. Greater on an Int passes (false, false), while If on a Float (true, false) and
            // Equals on a Bool (false, true) throw.
            if (boolMode != (type == PT::Bool || type == PT::Trigger)) {
                throw std::invalid_argument("Controller '" + mController.name + "': a transition " + where +
                                            " tests parameter '" + c.parameter + "' in a way its type does not allow");
            }
        }
    };
    for (const auto& layer : mController.layers) {
        // With at least one state, the default index is valid too, as it is either 0 or an index
        // found by StateIndex.
        if (layer.states.empty()) {
            throw std::invalid_argument("Controller '" + mController.name + "': layer '" + layer.name +
                                        "' has no state");
        }
        for (const auto& s : layer.states) {
            for (const auto& t : s.transitions)
                check(t, "from '" + s.name + "'");
        }
        for (const auto& t : layer.anyStateTransitions)
            check(t, "from any state");
    }
    // Layers and parameters are copied, so the builder can go on and build again; clips and
    // behaviours are held by shared pointer and are therefore common to the controllers built.
    return std::make_shared<const AnimatorController>(mController);
}

}  // namespace animation
