#pragma once
// Authors a controller in code. States and transitions are named; the first state of a layer is its default.
//   ControllerBuilder b("Toggle");
//   b.Bool("Selected").State("Off", offClip).State("On", onClip);
//   b.Transition("Off", "On").If("Selected");
//   b.Transition("On", "Off").IfNot("Selected");
//   ControllerPtr controller = b.Build();
#include <memory>
#include <string>

#include "platform/animation/AnimatorController.h"

namespace animation {

class ControllerBuilder {
public:
    // Adds conditions and timing to the transition it was made for.
    class TransitionBuilder {
    public:
        TransitionBuilder& If(const std::string& parameter);
        TransitionBuilder& IfNot(const std::string& parameter);
        TransitionBuilder& Greater(const std::string& parameter, float threshold);
        TransitionBuilder& Less(const std::string& parameter, float threshold);
        TransitionBuilder& Equals(const std::string& parameter, float threshold);
        TransitionBuilder& NotEqual(const std::string& parameter, float threshold);
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& CanTransitionToSelf(bool value = true);

    private:
        friend class ControllerBuilder;
        TransitionBuilder(ControllerBuilder& owner, int layer, int state, int index)
            : mOwner(owner), mLayer(layer), mState(state), mIndex(index) {}
        AnimatorStateTransition& Get();
        TransitionBuilder& Add(AnimatorConditionMode mode, const std::string& parameter, float threshold);
        ControllerBuilder& mOwner;
        int mLayer, mState, mIndex;  // mState -1: from any state
    };

    explicit ControllerBuilder(std::string name);

    ControllerBuilder& Float(const std::string& name, float defaultValue = 0);
    ControllerBuilder& Int(const std::string& name, int defaultValue = 0);
    ControllerBuilder& Bool(const std::string& name, bool defaultValue = false);
    ControllerBuilder& Trigger(const std::string& name);

    // Starts a new layer; states and transitions that follow belong to it. A builder starts with "Base Layer".
    ControllerBuilder& Layer(const std::string& name);
    ControllerBuilder& State(const std::string& name, ClipPtr clip = nullptr, float speed = 1.0f);
    ControllerBuilder& Behaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour);
    ControllerBuilder& DefaultState(const std::string& state);
    // Throws std::invalid_argument when a state is unknown.
    TransitionBuilder Transition(const std::string& from, const std::string& to);
    TransitionBuilder AnyState(const std::string& to);

    // Throws std::invalid_argument when a condition names an unknown parameter or a layer has no state.
    ControllerPtr Build() const;

private:
    int StateIndex(const std::string& name, const char* role) const;
    AnimatorController mController;
};

}  // namespace animation
