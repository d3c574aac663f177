/*
 * Plays a text script against the app by feeding it made-up input frame by frame. Parse turns
 * lines into steps, and BeforeFrame starts them in order, sending one input frame per call. A step
 * handler either acts or checks at once, queues frames in mPendingFrames, or sets one of the wait
 * fields that BeforeFrame then polls. The first step that fails ends the run with its line and
 * reason. Screen positions, shown texts and screenshots come through hooks that the host supplies.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/FocusManager.h"
#include "screens/ScreenManager.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Splits at any run of white space and knows no quoting, so a single argument cannot contain a
// space.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The text after the first `count` words of a line.
std::string After(const std::string& line, size_t count) {
    // Spacing inside the rest is kept, which joining words again would lose: for "expect text
    // Title Hello  there" and a count of 3 the result is "Hello  there" with both spaces. A line
    // with too few words gives an empty string.
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos)
            return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string{} : line.substr(pos);
}

// Takes "X,Y" only when both numbers use up their whole part. For "640,480" the comma is at 3, so
// both counts must be 3; "12a,5" reads two characters where three are needed and is no point.
std::optional<Vector2> ParsePoint(const std::string& s) {
    size_t comma = s.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    try {
        size_t a = 0, b = 0;
        float x = std::stof(s.substr(0, comma), &a);
        float y = std::stof(s.substr(comma + 1), &b);
        if (a != comma || b != s.size() - comma - 1)
            return std::nullopt;
        return Vector2{x, y};
    } catch (...) {
        // std::stof throws for text that is no number or is out of range. That is no error here,
        // since the caller then takes the text for an object's name.
        return std::nullopt;
    }
}

// Names must match exactly, in lower case. Two pairs are synonyms: "back" for "escape" and "enter"
// for "return".
std::optional<KeyCode> ParseKey(const std::string& name) {
    static const std::pair<const char*, KeyCode> keys[] = {{"escape", KeyCode::Escape},
                                                           {"back", KeyCode::Escape},
                                                           {"return", KeyCode::Return},
                                                           {"enter", KeyCode::Return},
                                                           {"backspace", KeyCode::Backspace},
                                                           {"tab", KeyCode::Tab},
                                                           {"left", KeyCode::Left},
                                                           {"right", KeyCode::Right},
                                                           {"up", KeyCode::Up},
                                                           {"down", KeyCode::Down},
                                                           {"space", KeyCode::Space},
                                                           {"delete", KeyCode::Delete},
                                                           {"home", KeyCode::Home},
                                                           {"end", KeyCode::End},
                                                           {"f11", KeyCode::F11},
                                                           {"y", KeyCode::Y},
                                                           {"z", KeyCode::Z}};
    for (const auto& [n, k] : keys) {
        if (name == n)
            return k;
    }
    return std::nullopt;
}

// A key with the modifiers held while it goes down: "shift+tab", "alt+enter".
struct Chord {
    KeyCode key = KeyCode::None;
    std::vector<KeyCode> held;
};

// What precedes each plus sign must be a modifier, and the remainder is the key. "ctrl+shift+z"
// holds LeftControl and LeftShift and presses Z; "shift+" leaves an empty key name and is refused.
std::optional<Chord> ParseChord(const std::string& text) {
    Chord chord;
    size_t start = 0;
    for (size_t plus; (plus = text.find('+', start)) != std::string::npos; start = plus + 1) {
        const std::string modifier = text.substr(start, plus - start);
        if (modifier == "shift") {
            chord.held.push_back(KeyCode::LeftShift);
        } else if (modifier == "alt") {
            chord.held.push_back(KeyCode::LeftAlt);
        } else if (modifier == "ctrl") {
            chord.held.push_back(KeyCode::LeftControl);
        } else {
            return std::nullopt;
        }
    }
    auto key = ParseKey(text.substr(start));
    if (!key)
        return std::nullopt;
    chord.key = *key;
    return chord;
}

// The mouse mirrors the first touch, so code that reads only the mouse sees the same gesture. Its
// button counts as down until that touch ends or is cancelled. An empty list gives a frame without
// any input.
Input::Frame TouchFrame(std::vector<Touch> touches) {
    Input::Frame f;
    if (!touches.empty()) {
        f.mousePosition = touches.front().position;
        f.mouseButtons[0] = touches.front().phase != TouchPhase::Ended && touches.front().phase != TouchPhase::Canceled;
    }
    f.touches = std::move(touches);
    return f;
}

// Depth-first, parents before children: the first active object of that name.
GameObject* FindActiveNamed(engine::Transform* t, const std::string& name) {
    GameObject* go = t->gameObject();
    // An inactive object hides everything under it, so the whole branch is skipped.
    if (!go->activeInHierarchy())
        return nullptr;
    if (go->name == name)
        return go;
    for (int i = 0; i < t->childCount(); ++i) {
        if (GameObject* found = FindActiveNamed(t->GetChild(i), name))
            return found;
    }
    return nullptr;
}

// Seconds of game time that "wait screen" allows when the script names no limit.
constexpr double kDefaultScreenWait = 10.0;
// How close two centres must lie, in pixels, for "expect centred".
constexpr float kCentredWithin = 2.0f;
// How far each finger of a pinch starts from its point, in pixels: fingertips put down side by side.
constexpr float kPinchRadius = 30.0f;

Touch MakeTouch(int id, Vector2 p, Vector2 delta, TouchPhase phase) {
    Touch t;
    t.fingerId = id;
    t.position = p;
    t.deltaPosition = delta;
    t.phase = phase;
    return t;
}

}  // namespace

// An unknown step word throws before anything has run, while arguments are checked only when their
// step starts. Blank lines and comments are skipped but counted, so the reported numbers match the
// file.
std::vector<ScriptRunner::Step> ScriptRunner::Parse(const std::string& script) {
    std::vector<Step> steps;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A file with Windows line endings leaves this character behind, and it would end up in
        // typed or expected text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto words = Words(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        if (!HandlerOf(words[0]))
            throw std::invalid_argument("script line " + std::to_string(number) + ": unknown step '" + words[0] + "'");
        Step s;
        s.line = number;
        s.text = line;
        s.words = words;
        // For "expect text" the rest starts after the target, three words in; for other steps it
        // is everything after the step word.
        s.rest = words[0] == "expect" && words.size() > 1 && words[1] == "text" ? After(line, 3) : After(line, 1);
        steps.push_back(std::move(s));
    }
    return steps;
}

std::vector<ScriptRunner::Step> ScriptRunner::Load(const std::filesystem::path& file) {
    std::string error;
    auto text = engine::Files::ReadText(file, 1u << 20, &error);
    // Throws the same type as a bad line does, so a caller can handle both alike.
    if (!text)
        throw std::invalid_argument("the script cannot be read: " + error);
    return Parse(*text);
}

ScriptRunner::ScriptRunner(std::vector<Step> steps, Hooks hooks) : mSteps(std::move(steps)), mHooks(std::move(hooks)) {}

// Splits "/Canvas/Panel/Button" into the root "Canvas" and the path "Panel/Button" below it. When
// several roots share the name, the search goes on until one of them has the rest. Whether the
// object is active is left to the callers.
GameObject* ScriptRunner::FindByPath(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.front() == '/')
        p.erase(0, 1);
    size_t slash = p.find('/');
    std::string root = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    for (engine::Scene* s : engine::World::Get().LoadedScenes()) {
        for (GameObject* go : s->GetRootGameObjects()) {
            if (go->name != root)
                continue;
            if (rest.empty())
                return go;
            if (engine::Transform* t = go->transform()->Find(rest))
                return t->gameObject();
        }
    }
    return nullptr;
}

// Upper layers are searched first, so a popup's button wins over one of the same name on the
// screen beneath. The first part of the name may lie at any depth in a screen, while the rest is a
// path from there. If that path is missing or inactive, the next screen is tried.
GameObject* ScriptRunner::FindInShownScreens(const std::string& name) {
    if (!ScreenManager::IsInstantiated())
        return nullptr;
    const size_t slash = name.find('/');
    const std::string first = name.substr(0, slash);
    const std::string below = slash == std::string::npos ? "" : name.substr(slash + 1);
    static const EScreenLayers topFirst[] = {EScreenLayers::Top,     EScreenLayers::Overlay, EScreenLayers::Popup,
                                             EScreenLayers::Loading, EScreenLayers::Main,    EScreenLayers::Back};
    ScreenManager* manager = ScreenManager::Instance();
    for (EScreenLayers layer : topFirst) {
        for (BaseScreen* screen : manager->GetAllScreenFromLayer(layer)) {
            GameObject* go = screen ? FindActiveNamed(screen->transform(), first) : nullptr;
            if (!go)
                continue;
            if (below.empty())
                return go;
            engine::Transform* child = go->transform()->Find(below);
            if (child && child->gameObject()->activeInHierarchy())
                return child->gameObject();
        }
    }
    return nullptr;
}

GameObject* ScriptRunner::FindTarget(const std::string& target) {
    // True when the target starts with the prefix. Such targets find active objects only, so
    // "expect missing" also passes for a hidden one, and "expect inactive" needs a plain path.
    if (target.rfind("**/", 0) == 0)
        return FindInShownScreens(target.substr(3));
    return FindByPath(target);
}

bool ScriptRunner::IsScreenShown(const std::string& screenName) {
    auto id = engine::Enum<EScreen>::Parse(screenName);
    if (!id || !ScreenManager::IsInstantiated())
        return false;
    BaseScreen* screen = ScreenManager::Instance()->GetScreen(*id);
    // A screen waiting for its in-animation is placed and initialised but still transparent.
    const ui::CanvasGroup* group = screen ? screen->CanvasGroup() : nullptr;
    // The alpha limit lies slightly below 1 to allow for rounding at the end of a fade. A screen
    // without a canvas group is judged by the other conditions alone.
    return screen && screen->IsInitialized() && !screen->IsTransitionning() &&
           screen->gameObject()->activeInHierarchy() && (!group || group->alpha >= 0.999f);
}

// Quitting with steps left is a failure, blamed on the next step that had not started. When all
// steps have started, the run counts as done even if frames of the last one were still queued.
void ScriptRunner::AppQuit() {
    if (finished())
        return;
    mPendingFrames.clear();
    if (mNext < mSteps.size()) {
        mFailed = true;
        mFailure = "line " + std::to_string(mSteps[mNext].line) + " (" + mSteps[mNext].text +
                   "): the app quit before this step";
        return;
    }
    mDone = true;
}

bool ScriptRunner::Fail(const std::string& reason) {
    // BeforeFrame has already moved mNext past the running step, hence the minus one; a step must
    // have been started before this is called. The result is false so that handlers can return the
    // call directly. A second call replaces the first reason.
    const Step& s = mSteps[mNext - 1];
    mFailed = true;
    mFailure = "line " + std::to_string(s.line) + " (" + s.text + "): " + reason;
    return false;
}

// Coordinates are tried first, then the text is looked up as an object. Every way to return
// nothing has already recorded a failure, so callers just stop. An unset hook is treated like an
// object without a place on screen.
std::optional<Vector2> ScriptRunner::PointOf(const std::string& target) {
    if (auto p = ParsePoint(target))
        return p;
    GameObject* go = FindTarget(target);
    if (!go) {
        Fail("no object at '" + target + "'");
        return std::nullopt;
    }
    if (!go->activeInHierarchy()) {
        Fail("'" + target + "' is not active");
        return std::nullopt;
    }
    std::optional<Vector2> p = mHooks.screenPointOf ? mHooks.screenPointOf(go) : std::nullopt;
    if (!p)
        Fail("'" + target + "' has no place on screen");
    return p;
}

// Every step a script may use and the handler that starts it, one line each.
ScriptRunner::StepHandler ScriptRunner::HandlerOf(std::string_view kind) {
    // clang-format off
    static const std::pair<std::string_view, StepHandler> kSteps[] = {
        {"wait", &ScriptRunner::StepWait},
        {"tap", &ScriptRunner::StepTapOrPress},
        {"press", &ScriptRunner::StepTapOrPress},
        {"drag", &ScriptRunner::StepDrag},
        {"pinch", &ScriptRunner::StepPinch},
        {"wheel", &ScriptRunner::StepWheel},
        {"key", &ScriptRunner::StepKey},
        {"type", &ScriptRunner::StepType},
        {"expect", &ScriptRunner::StepExpect},
        {"screenshot", &ScriptRunner::StepScreenshot},
        {"quit", &ScriptRunner::StepQuit},
        {"on-screen-keyboard", &ScriptRunner::StepOnScreenKeyboard},
        {"minimise", &ScriptRunner::StepMinimise},
        {"drop", &ScriptRunner::StepDrop},
        {"note", &ScriptRunner::StepNote},
    };
    // clang-format on
    for (const auto& [name, handler] : kSteps) {
        if (kind == name)
            return handler;
    }
    return nullptr;
}

// The count includes the step word itself: 3 asks for two arguments, and the message says so.
bool ScriptRunner::Need(const Step& step, size_t count) {
    if (step.words.size() >= count)
        return true;
    return Fail("this step needs " + std::to_string(count - 1) + " argument(s)");
}

std::optional<Vector2> ScriptRunner::TargetPoint(const Step& step, size_t count) {
    if (!Need(step, count))
        return std::nullopt;
    return PointOf(step.words[1]);
}

bool ScriptRunner::StartStep(const Step& step) {
    const StepHandler handler = HandlerOf(step.words[0]);
    if (!handler)
        return Fail("unknown step");
    // std::stoi, std::stof and std::stod throw on words that are no number. Catching that here
    // lets the handlers convert arguments without checks of their own.
    try {
        return (this->*handler)(step);
    } catch (const std::exception& e) {
        return Fail(std::string("bad argument: ") + e.what());
    }
}

// Takes three forms: "wait 30" for frames, "wait 2.5s" for game time and "wait screen NAME
// [SECONDS]". It only sets the fields; the waiting itself happens in BeforeFrame.
bool ScriptRunner::StepWait(const Step& step) {
    const auto& w = step.words;
    if (!Need(step, 2))
        return false;
    if (w[1] == "screen") {
        if (!Need(step, 3))
            return false;
        if (!engine::Enum<EScreen>::Parse(w[2]))
            return Fail("there is no screen '" + w[2] + "'");
        mWaitScreen = w[2];
        mWaitUntil = engine::Time::timeAsDouble() + (w.size() > 3 ? std::stod(w[3]) : kDefaultScreenWait);
        return true;
    }
    if (w[1].back() == 's') {
        // The small allowance keeps a clock summed from many frame times, which may land just
        // short of the goal, from costing one frame more.
        mWaitUntil = engine::Time::timeAsDouble() + std::stod(w[1].substr(0, w[1].size() - 1)) - 1e-6;
    } else {
        mWaitFrames = std::stoi(w[1]);
    }
    return true;
}

bool ScriptRunner::StepTapOrPress(const Step& step) {
    const auto& w = step.words;
    auto p = TargetPoint(step, 2);
    if (!p)
        return false;
    int hold = 0;
    if (w[0] == "press") {
        if (!Need(step, 3))
            return false;
        // Seconds become frames at 60 to the second, so "press X 0.5" holds for 30 frames between
        // touching and lifting. A negative time counts as 0, which makes it a tap.
        hold = std::max(0, static_cast<int>(std::lround(std::stod(w[2]) * 60.0)));
    }
    mPendingFrames.push_back(TouchFrame({MakeTouch(0, *p, {}, TouchPhase::Began)}));
    for (int i = 0; i < hold; ++i)
        mPendingFrames.push_back(TouchFrame({MakeTouch(0, *p, {}, TouchPhase::Stationary)}));
    mPendingFrames.push_back(TouchFrame({MakeTouch(0, *p, {}, TouchPhase::Ended)}));
    // A frame without touches follows the lift, so the next gesture can use finger 0 again as a
    // new touch.
    mPendingFrames.push_back(TouchFrame({}));
    return true;
}

bool ScriptRunner::StepDrag(const Step& step) {
    const auto& w = step.words;
    // If words are missing, this usage text replaces the reason that Need has just recorded.
    if (!Need(step, 4) || w[2] != "to")
        return Fail("write: drag FROM to TO [FRAMES]");
    auto from = PointOf(w[1]);
    if (!from)
        return false;
    auto to = PointOf(w[3]);
    if (!to)
        return false;
    // At least one frame, since the loop below divides by this number.
    int frames = w.size() > 4 ? std::max(1, std::stoi(w[4])) : 10;
    mPendingFrames.push_back(TouchFrame({MakeTouch(0, *from, {}, TouchPhase::Began)}));
    Vector2 last = *from;
    for (int i = 1; i <= frames; ++i) {
        // From 0,0 to 100,0 in 4 frames the finger visits x = 25, 50, 75 and 100, with a delta of
        // 25 each time. The last pass has a factor of 1, so the drag ends on its target.
        Vector2 p = Vector2::LerpUnclamped(*from, *to, static_cast<float>(i) / static_cast<float>(frames));
        mPendingFrames.push_back(TouchFrame({MakeTouch(0, p, p - last, TouchPhase::Moved)}));
        last = p;
    }
    mPendingFrames.push_back(TouchFrame({MakeTouch(0, *to, {}, TouchPhase::Ended)}));
    mPendingFrames.push_back(TouchFrame({}));
    return true;
}

// SCALE is how far the fingers spread or close, DEGREES how far they turn, and FRAMES how long it
// takes. The last two may be left out, for no turn and 10 frames.
bool ScriptRunner::StepPinch(const Step& step) {
    const auto& w = step.words;
    auto c = TargetPoint(step, 3);
    if (!c)
        return false;
    float scale = std::stof(w[2]);
    float degrees = w.size() > 3 ? std::stof(w[3]) : 0.0f;
    int frames = w.size() > 4 ? std::max(1, std::stoi(w[4])) : 10;
    // Both fingers land on what is at the point (a small sticker too), the second a frame after the first
    // as a hand puts them down.
    auto finger = [&](float t, int id) {
        // The radius grows evenly with t: at scale 2 it goes from 30 over 45 to 60 pixels, so the
        // gap between the fingers doubles from 60 to 120. Finger 0 sits opposite finger 1, and the
        // factor below turns degrees into radians.
        float r = kPinchRadius * (1.0f + (scale - 1.0f) * t);
        float a = (degrees * t + (id == 0 ? 180.0f : 0.0f)) * 0.017453292f;
        return Vector2{c->x + r * std::cos(a), c->y + r * std::sin(a)};
    };
    Vector2 last0 = finger(0, 0), last1 = finger(0, 1);
    mPendingFrames.push_back(TouchFrame({MakeTouch(0, last0, {}, TouchPhase::Began)}));
    mPendingFrames.push_back(
        TouchFrame({MakeTouch(0, last0, {}, TouchPhase::Stationary), MakeTouch(1, last1, {}, TouchPhase::Began)}));
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        Vector2 p0 = finger(t, 0), p1 = finger(t, 1);
        mPendingFrames.push_back(TouchFrame(
            {MakeTouch(0, p0, p0 - last0, TouchPhase::Moved), MakeTouch(1, p1, p1 - last1, TouchPhase::Moved)}));
        last0 = p0;
        last1 = p1;
    }
    mPendingFrames.push_back(
        TouchFrame({MakeTouch(0, last0, {}, TouchPhase::Ended), MakeTouch(1, last1, {}, TouchPhase::Ended)}));
    mPendingFrames.push_back(TouchFrame({}));
    return true;
}

bool ScriptRunner::StepWheel(const Step& step) {
    const auto& w = step.words;
    auto p = TargetPoint(step, 3);
    if (!p)
        return false;
    // The frame is filled completely before it is queued, so a wrong fourth word fails the step
    // with nothing sent.
    Input::Frame f;
    f.mousePosition = *p;
    f.mouseScrollDelta = {0, std::stof(w[2])};
    if (w.size() > 3) {
        if (w[3] != "shift")
            return Fail("write: wheel PATH|X,Y NOTCHES [shift]");
        f.keysHeld.push_back(KeyCode::LeftShift);
    }
    mPendingFrames.push_back(f);
    // The pointer stays where it was while the scrolling stops, so the notches count for a single
    // frame.
    Input::Frame after;
    after.mousePosition = *p;
    mPendingFrames.push_back(after);
    return true;
}

bool ScriptRunner::StepDrop(const Step& step) {
    const auto& w = step.words;
    auto p = TargetPoint(step, 3);
    if (!p)
        return false;
    Input::Frame f;
    f.mousePosition = *p;
    f.dropPosition = *p;
    // Relative paths are resolved against the working directory. Whether the files exist is not
    // checked, so a script can drop a missing one.
    for (size_t i = 2; i < w.size(); ++i)
        f.droppedFiles.push_back(std::filesystem::absolute(w[i]).string());
    mPendingFrames.push_back(f);
    mPendingFrames.push_back(Input::Frame{});
    return true;
}

bool ScriptRunner::StepKey(const Step& step) {
    const auto& w = step.words;
    if (!Need(step, 2))
        return false;
    auto chord = ParseChord(w[1]);
    if (!chord)
        return Fail("unknown key '" + w[1] + "'");
    // The key goes down in one frame and up in the next. Modifiers are reported as held in the
    // first frame only: "alt+enter" sends Return down with LeftAlt held, then Return up.
    Input::Frame f;
    f.keysDown.push_back(chord->key);
    f.keysHeld = chord->held;
    mPendingFrames.push_back(f);
    Input::Frame up;
    up.keysUp.push_back(chord->key);
    mPendingFrames.push_back(up);
    return true;
}

bool ScriptRunner::StepType(const Step& step) {
    Input::Frame f;
    // The whole rest arrives as the text of one frame, not letter by letter.
    f.text = step.rest;
    mPendingFrames.push_back(f);
    mPendingFrames.push_back(Input::Frame{});
    return true;
}

// Checks the state at this moment and does not wait for it, so a script has to wait first when
// something is still changing.
bool ScriptRunner::StepExpect(const Step& step) {
    const auto& w = step.words;
    if (!Need(step, 3))
        return false;
    const std::string& what = w[1];
    if (what == "screen") {
        if (!engine::Enum<EScreen>::Parse(w[2]))
            return Fail("there is no screen '" + w[2] + "'");
        return IsScreenShown(w[2]) ? true : Fail("'" + w[2] + "' is not shown");
    }
    if (what == "order") {
        // The names the focus steps through with Tab, from the first; "..." ends a list that is only a start.
        std::vector<std::string> expected(w.begin() + 2, w.end());
        // "expect order A B ..." passes for A, B, C. With "..." alone the expected list is empty
        // and any order passes.
        const bool prefix = !expected.empty() && expected.back() == "...";
        if (prefix)
            expected.pop_back();
        std::vector<std::string> names;
        if (ui::FocusManager* focus = ui::FocusManager::current()) {
            for (ui::Selectable* s : focus->FocusOrder())
                names.push_back(s->gameObject()->name);
        }
        // The size is compared first because std::equal reads as many names as are expected, even
        // past the end of a shorter list.
        const bool same =
            prefix ? names.size() >= expected.size() && std::equal(expected.begin(), expected.end(), names.begin())
                   : names == expected;
        if (same)
            return true;
        std::string shown;
        for (const std::string& n : names)
            shown += " " + n;
        return Fail("the focus order is" + (shown.empty() ? std::string(" empty") : shown));
    }
    GameObject* go = FindTarget(w[2]);
    // Has to come before the general check below, which treats an object that is not found as a
    // failure.
    if (what == "missing")
        return go ? Fail("'" + w[2] + "' exists") : true;
    if (!go)
        return Fail("no object at '" + w[2] + "'");
    if (what == "active")
        return go->activeInHierarchy() ? true : Fail("'" + w[2] + "' is not active");
    if (what == "inactive")
        return !go->activeInHierarchy() ? true : Fail("'" + w[2] + "' is active");
    if (what == "focus") {
        ui::FocusManager* focus = ui::FocusManager::current();
        ui::Selectable* focused = focus ? focus->focused() : nullptr;
        if (!focused)
            return Fail("nothing has the keyboard focus");
        return focused->gameObject() == go ? true
                                           : Fail("the keyboard focus is on '" + focused->gameObject()->name + "'");
    }
    if (what == "text") {
        auto text = mHooks.textOf ? mHooks.textOf(go) : std::nullopt;
        if (!text)
            return Fail("'" + w[2] + "' shows no text");
        // The comparison is exact, including case and any spaces at the end of the script line.
        return *text == step.rest ? true : Fail("the text is \"" + *text + "\", not \"" + step.rest + "\"");
    }
    if (what == "centred") {
        if (!Need(step, 4))
            return false;
        auto a = PointOf(w[2]);
        // The second target is looked up only when the first was found; otherwise its failure
        // could replace the first reason.
        auto b = a ? PointOf(w[3]) : std::nullopt;
        if (!b)
            return false;
        // Centres at 100,100 and 101,101 are about 1.4 pixels apart and pass; 100,100 and 103,100
        // are 3 apart and fail.
        return (*a - *b).magnitude() <= kCentredWithin
                   ? true
                   : Fail("the centres lie " + std::to_string(int((*a - *b).magnitude())) + " pixels apart");
    }
    return Fail("expect what? (active, inactive, missing, text, focus, order, screen, centred)");
}

bool ScriptRunner::StepOnScreenKeyboard(const Step& step) {
    const auto& w = step.words;
    if (!Need(step, 2))
        return false;
    if (w[1] != "on" && w[1] != "off")
        return Fail("write: on-screen-keyboard on|off");
    Input::SetOnScreenKeyboardRequested(w[1] == "on");
    return true;
}

bool ScriptRunner::StepMinimise(const Step& step) {
    const auto& w = step.words;
    if (!Need(step, 2))
        return false;
    if (w[1] != "on" && w[1] != "off")
        return Fail("write: minimise on|off");
    // Acts at once and queues no frame, so the next step may start within the same call of
    // BeforeFrame.
    engine::Application::SendPause(w[1] == "on");
    return true;
}

bool ScriptRunner::StepQuit(const Step&) {
    engine::Application::Quit();
    mDone = true;
    return true;
}

// For whoever watches a run as it goes: the text and the game time it was reached at.
bool ScriptRunner::StepNote(const Step& step) {
    std::fprintf(stderr, "note: %s at %.3f s\n", step.rest.c_str(), engine::Time::timeAsDouble());
    std::fflush(stderr);
    return true;
}

bool ScriptRunner::StepScreenshot(const Step& step) {
    const auto& w = step.words;
    if (!Need(step, 2))
        return false;
    // A host that supplies no screenshot hook makes the step fail rather than pass without a
    // picture.
    if (!mHooks.screenshot || !mHooks.screenshot(w[1]))
        return Fail("the screenshot could not be written");
    return true;
}

// Queued frames go first, then waits, then the next step. Steps that neither queue nor wait, such
// as checks and notes, run one after another in the same call, while a step that queues frames has
// its first one sent before the call returns.
void ScriptRunner::BeforeFrame() {
    if (finished()) {
        // Input is cleared after the run too, so that no touch or key stays pressed.
        Input::SetFrame({});
        return;
    }
    for (;;) {
        if (!mPendingFrames.empty()) {
            Input::SetFrame(std::move(mPendingFrames.front()));
            mPendingFrames.erase(mPendingFrames.begin());
            return;
        }
        // Sent before waits and steps are looked at, so each way out below leaves the app without
        // input. Frames queued by the step replace it on the next pass.
        Input::SetFrame({});
        // "wait 3" returns here three times, each with an empty frame, before the next step
        // starts.
        if (mWaitFrames > 0) {
            --mWaitFrames;
            return;
        }
        if (!mWaitScreen.empty()) {
            // A visible screen is not enough: a queued or running command could still replace it,
            // so the screen manager must be idle as well.
            const bool settled = ScreenManager::IsInstantiated() && !ScreenManager::Instance()->InTransition() &&
                                 ScreenManager::Instance()->CommandControl().QueuedCount() == 0 &&
                                 !ScreenManager::Instance()->CommandControl().CurrentCommand();
            // Tested before the time limit, so a screen that is ready just at the deadline still
            // passes. The limit is then cleared, or the timed wait below would go on until it ran
            // out.
            if (IsScreenShown(mWaitScreen) && settled) {
                mWaitScreen.clear();
                mWaitUntil = -1;
            } else if (engine::Time::timeAsDouble() < mWaitUntil) {
                return;
            } else {
                // Copied because the field is cleared before the message is built.
                const std::string screen = mWaitScreen;
                mWaitScreen.clear();
                mWaitUntil = -1;
                Fail("'" + screen + "' was not shown in time");
                return;
            }
        }
        // A negative value means that no timed wait is set.
        if (mWaitUntil >= 0) {
            if (engine::Time::timeAsDouble() < mWaitUntil)
                return;
            mWaitUntil = -1;
        }
        // Reached only when the queue and all waits are empty, so the run is not done until the
        // last step has played out.
        if (mNext >= mSteps.size()) {
            mDone = true;
            return;
        }
        // Advanced before the step starts, which Fail relies on to name the right line.
        const Step& step = mSteps[mNext++];
        if (!StartStep(step))
            return;
    }
}
