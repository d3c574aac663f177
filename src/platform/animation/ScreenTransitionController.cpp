/*
 * Turns a timing into four clips and a single-layer state graph that plays them. Two states rest
 * on zero-length clips until a trigger arrives, and two play a timed clip and leave by themselves
 * at its end. Optional behaviours are attached to the timed states before the transitions are
 * added and the graph is built.
 */
#include "platform/animation/ScreenTransitionController.h"

#include "platform/animation/ClipBuilder.h"
#include "platform/animation/ControllerBuilder.h"

namespace animation {

ControllerPtr ScreenTransitionController::Create(std::shared_ptr<StateMachineBehaviour> onInState,
                                                 std::shared_ptr<StateMachineBehaviour> onOutState,
                                                 const ScreenTransitionTiming& timing) {
    const std::string& sp = timing.scalePath;
    float s0 = timing.startScale;
    auto hidden = ClipBuilder("ScreenHidden", 0).GroupAlpha("", {{0, 0}}).Build();
    auto in = ClipBuilder("ScreenIn", timing.inDuration)
                  .GroupAlpha("", {{0, 0}, {timing.inDuration, 1}}, Interpolation::EaseInOut)
                  .Scale(sp, {{0, {s0, s0, 1}}, {timing.inDuration, {1, 1, 1}}}, Interpolation::EaseInOut)
                  .Build();
    auto shown = ClipBuilder("ScreenShown", 0).GroupAlpha("", {{0, 1}}).Scale(sp, {{0, {1, 1, 1}}}).Build();
    auto out = ClipBuilder("ScreenOut", timing.outDuration)
                   .GroupAlpha("", {{0, 1}, {timing.outDuration, 0}}, Interpolation::EaseInOut)
                   .Build();

    ControllerBuilder b("ScreenTransition");
    b.Trigger(kInTrigger).Trigger(kOutTrigger);
    // Hidden comes first because the first state added becomes the layer's default.
    b.State("Hidden", hidden).State("In", in).State("Shown", shown).State("Out", out);
    if (onInState)
        b.Behaviour("In", onInState);
    if (onOutState)
        b.Behaviour("Out", onOutState);
    b.Transition("Hidden", "In").If(kInTrigger);
    // Exit time is normalized, so 1.0 means one full play of the clip whatever inDuration is.
    b.Transition("In", "Shown").ExitTime(1.0f);
    b.Transition("Shown", "Out").If(kOutTrigger);
    b.Transition("In", "Out").If(kOutTrigger);
    b.Transition("Out", "Hidden").ExitTime(1.0f);
    // An out trigger while hidden still passes through Out, so onOutState gets its exit call.
    b.Transition("Hidden", "Out").If(kOutTrigger);
    return b.Build();
}

}  // namespace animation
