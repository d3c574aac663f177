#pragma once
// Runs a controller on a game object: every frame each layer advances its state's clip by the frame time
// times `speed`, writes the clip's tracks onto the objects below, sends the events passed to the receivers
// on this object, and takes the first transition whose conditions hold. A disabled animator holds still.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace animation {

class Animator : public engine::Behaviour {
public:
    Animator() = default;
    // The copy keeps controller, speed and parameter values; it starts its layers afresh.
    Animator(const Animator& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Animator, engine::Behaviour>(&Animator::speed, &Animator::mController,
                                                           &Animator::mParams);
    }

    float speed = 1.0f;

    const ControllerPtr& runtimeAnimatorController() const { return mController; }
    void SetController(ControllerPtr controller);
    bool hasController() const { return static_cast<bool>(mController); }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Switches the layer (all layers holding the state when -1) to the state now, at a normalised time.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const {
        (void)layer;
        return false;
    }
    int layerCount() const;

    // Advances the layers by `deltaTime` seconds (Update does this with the frame time times speed).
    void Advance(float deltaTime);

    void Update() override;

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the state
    };

    int ParamIndex(const std::string& name, AnimatorControllerParameterType type, const char* what) const;
    void EnsureStarted();
    void StepLayer(int layer, float dt);
    bool Evaluate(const AnimatorCondition& c) const;
    bool TryTransitions(int layer, const std::vector<AnimatorStateTransition>& transitions, bool fromAny);
    // Leaves the current state (telling its behaviours) and enters `state` at `time` seconds.
    void SwitchState(int layer, int state, float time);
    void ApplyPose(int layer);
    void FireEvents(int layer, float from, float to);
    AnimatorStateInfo Info(int layer) const;
    engine::Transform* Resolve(const std::string& path);

    ControllerPtr mController;
    std::vector<Param> mParams;
    std::vector<LayerState> mLayers;
    bool mStarted = false;
    // Objects found by path, looked up again once they are gone.
    std::unordered_map<std::string, engine::Ref<engine::Transform>> mBindings;
};

}  // namespace animation
