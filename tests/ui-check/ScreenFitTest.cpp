// Every screen the screenshot routes reach, checked in the app itself at each of their screenshots: no text of a
// shown screen overflows its box, and every button a child can press is at least 120 units across on the
// reference canvas and lies on the screen. A route may stop at a screen whose template is not built yet; any other stop
// fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppContent.h"
#include "app/AppStart.h"
#include "app/ScriptRunner.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/Application.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/TextLayout.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextBase.h"
#include "platform/window/HeadlessScreen.h"
#include "screens/ScreenManager.h"
#include "support/EngineTest.h"
#include "support/TemporaryHome.h"
#include "ui-check/Routes.h"

namespace {

namespace fs = std::filesystem;

constexpr float kMinButton = 120.0f;  // reference units on the 2048 x 1536 canvas

// A text's style as it is drawn (read through the component's own accessor).
struct StyleOf : ui::TextBase {
    static graphics::TextStyle Get(const ui::TextBase& text) { return (text.*(&StyleOf::Style))(); }
};

struct Route {
    std::string name;
    std::string size;
    bool korean = false;
};

using routes::Header;
using routes::kRoutes;
using routes::ReadFile;

std::vector<Route> Routes() {
    std::vector<Route> all;
    for (const fs::path& file : routes::Files())
        for (const char* size : {"1280x960", "1920x1080"}) {
            all.push_back({file.stem().string(), size, false});
            if (!Header(ReadFile(file), "korean").empty())
                all.push_back({file.stem().string(), size, true});
        }
    return all;
}

std::string PathOf(engine::Transform* t) {
    std::string path = t->gameObject()->name;
    for (t = t->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Width and height of a rect on its root canvas, in the canvas's reference units.
engine::Vector2 ReferenceSize(const ui::RectTransform* rect, const ui::Canvas* root) {
    const auto corners = rect->GetWorldCorners();
    const auto* rootRect = root->gameObject()->GetComponent<ui::RectTransform>();
    const auto rootCorners = rootRect->GetWorldCorners();
    const float unit = rootRect->rect().width / std::max(1e-3f, rootCorners[2].x - rootCorners[0].x);
    return {(corners[2].x - corners[0].x) * unit, (corners[2].y - corners[0].y) * unit};
}

// The rect lies within its root canvas (a unit of slack for rounding).
bool OnCanvas(const ui::RectTransform* rect, const ui::Canvas* root) {
    const auto corners = rect->GetWorldCorners();
    const auto screen = root->gameObject()->GetComponent<ui::RectTransform>()->GetWorldCorners();
    const float slack = 1.0f;
    return corners[0].x >= screen[0].x - slack && corners[0].y >= screen[0].y - slack &&
           corners[2].x <= screen[2].x + slack && corners[2].y <= screen[2].y + slack;
}

// Something a child sees: active, drawn, and under no faded-out canvas group.
bool Seen(engine::GameObject* go) {
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<ui::CanvasGroup>(); group && group->alpha < 0.01f)
            return false;
    return true;
}

// The faults of one shown tree (a screen, the on-screen keyboard), added to `faults` one line each.
void CheckTree(engine::GameObject* root, std::vector<std::string>& faults) {
    for (ui::TextBase* text : root->GetComponentsInChildren<ui::TextBase>(false)) {
        auto* rect = text->gameObject()->GetComponent<ui::RectTransform>();
        graphics::TextStyle style = StyleOf::Get(*text);
        if (!rect || !text->enabled() || style.text.empty() || style.color.a <= 0 || !Seen(text->gameObject()))
            continue;
        graphics::TextLayout layout;
        layout.Update(style, rect->rect().size());
        const engine::Vector2 used = layout.size(), box = rect->rect().size();
        if (used.x > box.x + 1 || used.y > box.y + 1)
            faults.push_back("text overflows: " + PathOf(text->transform()) + " \"" + text->visibleText() +
                             "\" needs " + std::to_string(int(used.x)) + "x" + std::to_string(int(used.y)) + " in " +
                             std::to_string(int(box.x)) + "x" + std::to_string(int(box.y)));
    }
    for (ui::Button* button : root->GetComponentsInChildren<ui::Button>(false)) {
        auto* rect = button->gameObject()->GetComponent<ui::RectTransform>();
        auto* canvas = button->gameObject()->GetComponentInParent<ui::Canvas>();
        if (!rect || !canvas || !button->enabled() || !button->IsInteractable() || !Seen(button->gameObject()))
            continue;
        const engine::Vector2 size = ReferenceSize(rect, canvas->rootCanvas());
        if (size.x < kMinButton - 0.5f || size.y < kMinButton - 0.5f)
            faults.push_back("button too small: " + PathOf(button->transform()) + " " + std::to_string(int(size.x)) +
                             "x" + std::to_string(int(size.y)));
        // Buttons of a scrolling list may lie outside the screen until the list is scrolled to them.
        if (!button->gameObject()->GetComponentInParent<ui::ScrollRect>() && !OnCanvas(rect, canvas->rootCanvas()))
            faults.push_back("button off the screen: " + PathOf(button->transform()));
    }
}

// The faults on the screens shown now and on the on-screen keyboard when it is up, one line each.
std::vector<std::string> CheckShownScreens() {
    std::vector<std::string> faults;
    ScreenManager* manager = ScreenManager::Instance();
    for (EScreen id : engine::Enum<EScreen>::Values()) {
        BaseScreen* screen = manager->GetScreen(id);
        if (screen && ScriptRunner::IsScreenShown(engine::Enum<EScreen>::Name(id)))
            CheckTree(screen->gameObject(), faults);
    }
    if (ui::OnScreenKeyboard* keyboard = ui::OnScreenKeyboard::shown())
        CheckTree(keyboard->gameObject(), faults);
    return faults;
}

class ScreenFit : public EngineTest, public ::testing::WithParamInterface<Route> {
protected:
    // Each run starts as the app does, in the language of its own settings, with a home of its own for what the
    // app saves for the user (printed comics).
    void SetUp() override {
        EngineTest::SetUp();
        localization::LocalizationManager::Clear();
        home.emplace();
    }
    void TearDown() override {
        EngineTest::TearDown();
        home.reset();
    }
    std::optional<TemporaryHome> home;
};

TEST_P(ScreenFit, TextsFitAndButtonsAreBigEnough) {
    const Route& route = GetParam();
    const std::string script = ReadFile(kRoutes / (route.name + ".txt"));
    std::string error;
    std::string camera = Header(script, "args").empty() ? "synthetic" : Header(script, "args");
    if (camera.rfind("--camera ", 0) == 0)
        camera = camera.substr(9);
    if (const std::string marker = Header(script, "marker"); !marker.empty()) {
        const fs::path picture = dataDir / "marker.png";
        ASSERT_EQ(std::system(("'" + std::string(QCM_BINARY_DIR) + "/comic-tool' marker " + marker + " '" +
                               picture.string() + "' --scene 1280x720 --angle 25 > /dev/null")
                                  .c_str()),
                  0);
        camera = "file:" + picture.string();
    }
    ASSERT_TRUE(camera::Cameras::Configure(camera, error)) << error;
    // A route's home folder holds what the route's "home" folder of the source tree holds.
    if (const std::string folder = Header(script, "home"); !folder.empty())
        fs::copy(kRoutes / ".." / ".." / ".." / folder, home->path(), fs::copy_options::recursive);
    if (route.korean)
        std::ofstream(dataDir / "settings.txt") << "s\tLanguage\tKorean\n";

    const int width = std::stoi(route.size), height = std::stoi(route.size.substr(route.size.find('x') + 1));
    host.SetFixedDelta(1.0f / 60.0f);
    window::HeadlessScreen screen(host, width, height);
    std::vector<std::string> faults;
    std::set<std::string> seen;
    const std::vector<ScriptRunner::Step> steps = ScriptRunner::Parse(script);
    ScriptRunner::Hooks hooks;
    hooks.screenPointOf = ScreenPointOf;
    hooks.textOf = TextOf;
    hooks.screenshot = [&](const fs::path& shot) {
        for (const std::string& fault : CheckShownScreens())
            if (seen.insert(fault).second)
                faults.push_back(shot.stem().string() + ": " + fault);
        return true;
    };
    ScriptRunner runner(steps, hooks);
    host.SetBeforeFrame([&runner] { runner.BeforeFrame(); });
    StartApp();
    while (!runner.finished() && !engine::Application::quitRequested() && engine::Time::timeAsDouble() < 120)
        host.Frame();
    engine::Application::NotifyQuit();

    if (runner.failed()) {
        // "line N (wait screen Popup_X): ..." is a stop at a screen still to be built when Popup_X has no template.
        const std::string& failure = runner.failure();
        const int line = std::atoi(failure.c_str() + 5);
        std::string awaited;
        for (const auto& step : steps)
            if (step.line == line && step.words.size() >= 3 && step.words[0] == "wait" && step.words[1] == "screen")
                awaited = step.words[2];
        const auto id = engine::Enum<EScreen>::Parse(awaited);
        const bool notBuilt = id && !engine::Resources::HasTemplate(ScreenTemplatePath(*id));
        EXPECT_TRUE(notBuilt) << route.name << " stopped at " << failure;
        if (notBuilt)
            std::printf("note: %s stops at %s, which is not built yet\n", route.name.c_str(), awaited.c_str());
    } else {
        EXPECT_TRUE(runner.finished()) << route.name << " did not finish";
    }
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << route.name << " at " << route.size << (route.korean ? " in Korean" : "") << ":"
                                << all;
}

INSTANTIATE_TEST_SUITE_P(Routes, ScreenFit, ::testing::ValuesIn(Routes()), [](const auto& info) {
    std::string name = info.param.name + "_" + info.param.size + (info.param.korean ? "_ko" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
