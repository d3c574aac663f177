/*
 * Looks for the screen on the animator's object each time the state is left; an object without one
 * is left alone.
 */
#include "screens/ScreenDeactivate.h"

#include "platform/animation/Animator.h"
#include "screens/BaseScreen.h"

void ScreenDeactivate::OnStateExit(animation::Animator& animator, const animation::AnimatorStateInfo& stateInfo,
                                   int layerIndex) {
    (void)stateInfo, (void)layerIndex;
    if (BaseScreen* screen = animator.GetComponent<BaseScreen>())
        screen->Deactivate();
}
