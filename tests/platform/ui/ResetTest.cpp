/*
 * Proves that World::Reset puts engine and graphics module state back, so that one test cannot
 * disturb the next. A table pairs an action that dirties one piece of state with a probe that
 * reads it back, and the test runs dirty, probe, reset, probe for each row. A further piece of
 * module state is covered by adding a row, with no change to the loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Surface.h"
#include "support/EngineTest.h"

namespace {

using ResetTest = EngineTest;

// Each piece of module state that a test may leave behind: how to leave it, and whether it is back to what a
// fresh run of the app starts with.
struct Leftover {
    const char* name;
    std::function<void()> leave;
    std::function<bool()> clean;
};

TEST_F(ResetTest, ResetLeavesNoStateForTheNextTest) {
    const int64_t fixedClock = 86400;  // 1970-01-02: no real clock reads this
    // The counters are shared pointers captured by value, so a pass or listener that outlived this
    // test would still increment valid memory.
    auto overlayRuns = std::make_shared<int>(0);
    auto sceneCalls = std::make_shared<int>(0);
    const Leftover leftovers[] = {
        {"device clock", [=] { engine::DeviceClock::SetFixed(fixedClock); },
         [=] { return engine::DeviceClock::LocalNowSeconds() != fixedClock; }},
        {"render passes",
         [=] { graphics::RenderPipeline::AddOverlayPass([overlayRuns](graphics::Painter&) { ++*overlayRuns; }); },
         [=] {
             // The probe runs the overlay passes and watches the counter: with the pass left
             // behind it goes from 0 to 1, after the reset it stays at 1.
             graphics::Surface surface(4, 4);
             graphics::Painter painter(surface);
             const int before = *overlayRuns;
             graphics::RenderPipeline::RunOverlayPasses(painter);
             return *overlayRuns == before;
         }},
        {"template builders",
         [] { engine::Resources::RegisterTemplate("Leftover", [] { return engine::GameObject::Create("Leftover"); }); },
         [] { return !engine::Resources::HasTemplate("Leftover"); }},
        {"scene builders", [] { engine::SceneManager::RegisterScene("Leftover", [](engine::Scene&) {}); },
         [] { return !engine::SceneManager::IsRegistered("Leftover"); }},
        {"scene events",
         [=] {
             engine::SceneManager::sceneLoaded().AddListenerUntargeted([sceneCalls](engine::Scene*) { ++*sceneCalls; });
             engine::SceneManager::sceneUnloaded().AddListenerUntargeted(
                 [sceneCalls](engine::Scene*) { ++*sceneCalls; });
         },
         [] {
             return engine::SceneManager::sceneLoaded().listenerCount() == 0 &&
                    engine::SceneManager::sceneUnloaded().listenerCount() == 0;
         }},
    };
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(l.name);
        l.leave();
        // Without this check, a probe that reports a clean state whatever happens would pass its
        // row.
        EXPECT_FALSE(l.clean()) << "the state was left";
        engine::World::Get().Reset();
        EXPECT_TRUE(l.clean());
    }
}

}  // namespace
