#pragma once
// Drives the app from a script of steps, one line each, for automated runs on the headless host:
//
//     wait 10                      frames            wait 1.5s                 seconds of game time
//     tap PATH | tap X,Y           press and release on an object (by scene path) or a screen point
//     press PATH|X,Y SECONDS       hold a finger down
//     drag FROM to TO [FRAMES]     FROM and TO are paths or points
//     pinch PATH|X,Y SCALE [DEGREES] [FRAMES]  two fingers on the point, spread SCALE times and turned
//     wheel PATH|X,Y NOTCHES [shift]  the mouse wheel over a point (y > 0 away from the user), Shift held
//     drop PATH|X,Y FILE...        files dropped together on the window at a point (relative names from the
//                                  folder the app runs in)
//     key KEY                      escape (back), enter (return), space, tab, left, right, up, down, backspace,
//                                  delete, home, end, f11, y, z; with modifiers held: shift+tab, alt+enter, ctrl+z,
//                                  ctrl+shift+z
//     type TEXT...                 the rest of the line is typed
//     on-screen-keyboard on|off    text entry shows the on-screen keyboard (as on a touch screen) or not
//     minimise on|off              the window is minimised (the app is paused) or restored
//     expect active PATH | expect inactive PATH | expect missing PATH | expect text PATH TEXT...
//     expect focus PATH            the object has the keyboard focus
//     expect order NAME... [...]   Tab steps through the shown controls in this order ("..." ends a list that is
//                                  only its start)
//     expect screen Screen_X       the screen is shown
//     expect centred PATH OTHER    the two objects' centres lie on the same point of the screen
//     wait screen Screen_X [S]     until the screen is shown and the screens are settled; fails after S seconds
//                                  of game time (default 10)
//     screenshot FILE.png
//     note TEXT...                 prints "note: TEXT at T s" (T the game time) at once, for whoever watches the run
//     quit                         ends the run through the app's own quit path
//
// Blank lines and lines starting with # are skipped. Paths start at a root object ("Canvas/PNL_Main/BTN_Play");
// inactive objects are found too. A path "**/NAME" (or "**/NAME/CHILD") is the first active object of that name
// among the shown screens, top layer first. Points are screen pixels with the origin at the bottom left.
//
// When the app quits by itself (a tap on a quit button), the run ends well if that happened during the last step.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Vector2.h"

class ScriptRunner {
public:
    struct Step {
        int line = 0;
        std::string text;
        std::vector<std::string> words;
        std::string rest;  // the text after the first word (and after the path, for "expect text")
    };

    // What the runner needs from the app around it.
    struct Hooks {
        std::function<std::optional<engine::Vector2>(engine::GameObject*)> screenPointOf;  // centre on screen
        std::function<std::optional<std::string>(engine::GameObject*)> textOf;             // a text's content
        std::function<bool(const std::filesystem::path&)> screenshot;                      // the last frame
    };

    // Parses a script; a line that is not a known step throws with its line number.
    static std::vector<Step> Parse(const std::string& script);
    static std::vector<Step> Load(const std::filesystem::path& file);

    ScriptRunner(std::vector<Step> steps, Hooks hooks);

    // Sets the input for the coming frame and advances the script; call before every frame.
    void BeforeFrame();
    bool finished() const { return mDone || mFailed; }
    // The app is quitting: the run has ended, and failed when steps were still to come.
    void AppQuit();
    bool failed() const { return mFailed; }
    // "line 12 (tap Canvas/BTN_Play): no object at that path".
    const std::string& failure() const { return mFailure; }

    // A root-first path lookup over the loaded scenes that finds inactive objects too.
    static engine::GameObject* FindByPath(const std::string& path);
    // The first active object named `name` (a name, or a name with a child path below it) in the screens the
    // screen manager shows, top layer first and the top screen of a layer first.
    static engine::GameObject* FindInShownScreens(const std::string& name);
    // Finds a script target: "**/NAME" among the shown screens, anything else by path.
    static engine::GameObject* FindTarget(const std::string& target);
    // True when the screen is shown: placed, initialised, fully visible and not in a transition.
    static bool IsScreenShown(const std::string& screenName);

private:
    bool Fail(const std::string& reason);
    std::optional<engine::Vector2> PointOf(const std::string& target);
    bool StartStep(const Step& step);
    bool Need(const Step& step, size_t count);  // fails unless the step has `count` words
    // The point of the step's target (its second word), once the step has `count` words.
    std::optional<engine::Vector2> TargetPoint(const Step& step, size_t count);

    // The handler of each step; HandlerOf finds it by the step's first word (nullptr for no step).
    using StepHandler = bool (ScriptRunner::*)(const Step&);
    static StepHandler HandlerOf(std::string_view kind);
    bool StepWait(const Step& step);
    bool StepTapOrPress(const Step& step);
    bool StepDrag(const Step& step);
    bool StepPinch(const Step& step);
    bool StepWheel(const Step& step);
    bool StepDrop(const Step& step);
    bool StepKey(const Step& step);
    bool StepType(const Step& step);
    bool StepExpect(const Step& step);
    bool StepOnScreenKeyboard(const Step& step);
    bool StepMinimise(const Step& step);
    bool StepQuit(const Step& step);
    bool StepNote(const Step& step);
    bool StepScreenshot(const Step& step);

    std::vector<Step> mSteps;
    Hooks mHooks;
    size_t mNext = 0;
    bool mDone = false;
    bool mFailed = false;
    std::string mFailure;

    // Input gestures in progress: one frame of input each, sent in order.
    std::vector<engine::Input::Frame> mPendingFrames;
    int mWaitFrames = 0;
    double mWaitUntil = -1;
    std::string mWaitScreen;  // "wait screen": the screen awaited until mWaitUntil
};
