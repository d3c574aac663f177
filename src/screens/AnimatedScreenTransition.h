#pragma once
// Plays a screen's in and out animations: it sets the in or out trigger of the animator on the screen's root
// object. The animator's in-state reports its end through ScreenActivate, its out-state through ScreenDeactivate.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/ScreenTransitionController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ReferenceMap.h"

class AnimatedScreenTransition : public engine::Behaviour {
public:
    AnimatedScreenTransition() = default;
    AnimatedScreenTransition(const AnimatedScreenTransition& other) : engine::Behaviour(other) {
        engine::CopyFields(*this, other);
    }
    static constexpr auto Fields() {
        return engine::Fields<AnimatedScreenTransition, engine::Behaviour>(&AnimatedScreenTransition::m_Animator,
                                                                           &AnimatedScreenTransition::m_InTriggerName,
                                                                           &AnimatedScreenTransition::m_OutTriggerName);
    }

    engine::Ref<animation::Animator> m_Animator;
    std::string m_InTriggerName = "in";
    std::string m_OutTriggerName = "out";

    // Sets the in trigger and calls OnTransitionIn() when the animator has a controller; otherwise nothing
    // happens, and the screen's transition never ends.
    virtual void PlayScreenAnimationIn();
    virtual void PlayScreenAnimationOut();

    // Gives a screen template's root the standard transition: an animator running the screen transition
    // controller (whose in- and out-states report their ends to the screen) and this component.
    static AnimatedScreenTransition* AddStandard(engine::GameObject* aScreenRoot,
                                                 const animation::ScreenTransitionTiming& aTiming = {});

protected:
    virtual void OnTransitionIn() {}
    virtual void OnTransitionOut() {}
    // Sets the trigger when an animator with a controller is there; false when there is none.
    virtual bool SetTrigger(const std::string& aTrigger);
};
