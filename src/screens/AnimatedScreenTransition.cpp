/*
 * Starts a screen's animations by setting animator triggers. BaseScreen::Show and Hide call the
 * two play methods, and the matching subclass hook runs only if SetTrigger succeeded. AddStandard
 * prepares a screen root for this and must run before BaseScreen::Init, which looks the component
 * up there.
 */
#include "screens/AnimatedScreenTransition.h"

#include <memory>

#include "screens/ScreenActivate.h"
#include "screens/ScreenDeactivate.h"

void AnimatedScreenTransition::PlayScreenAnimationIn() {
    if (SetTrigger(m_InTriggerName))
        OnTransitionIn();
}

void AnimatedScreenTransition::PlayScreenAnimationOut() {
    if (SetTrigger(m_OutTriggerName))
        OnTransitionOut();
}

bool AnimatedScreenTransition::SetTrigger(const std::string& aTrigger) {
    animation::Animator* animator = m_Animator.get();
    if (!animator || !animator->hasController())
        return false;
    animator->SetTrigger(aTrigger);
    return true;
}

AnimatedScreenTransition* AnimatedScreenTransition::AddStandard(engine::GameObject* aScreenRoot,
                                                                const animation::ScreenTransitionTiming& aTiming) {
    auto* animator = aScreenRoot->GetComponent<animation::Animator>();
    if (!animator)
        animator = aScreenRoot->AddComponent<animation::Animator>();
    // The behaviours keep no state, so every screen shares one pair and one controller per timing.
    static const auto onIn = std::make_shared<ScreenActivate>();
    static const auto onOut = std::make_shared<ScreenDeactivate>();
    animator->SetController(animation::ScreenTransitionController::Create(onIn, onOut, aTiming));
    // A component already on the root is reused, so a second call rewires it instead of adding
    // another.
    auto* transition = aScreenRoot->GetComponent<AnimatedScreenTransition>();
    if (!transition)
        transition = aScreenRoot->AddComponent<AnimatedScreenTransition>();
    transition->m_Animator = animator;
    // These names replace the defaults "in" and "out", since the triggers set later must be the
    // ones the controller just created listens to.
    transition->m_InTriggerName = animation::ScreenTransitionController::kInTrigger;
    transition->m_OutTriggerName = animation::ScreenTransitionController::kOutTrigger;
    return transition;
}
