/*
 * Checks that scene loads and unloads asked of SceneManager take effect in the next frame, and
 * what then happens to objects, the scene count and listeners. The fixture registers two scenes
 * whose builder callbacks each create one root object, so GameObject::Find tells whether a scene's
 * content is there. Marker counts its Awake calls to show when First was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
public:
    // Static, so the count carries over from one test to the next unless SetUp resets it.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marker::awakes = 0;
        // Registering just stores the builder. It runs when a load completes, which is why awakes
        // is still 0 right after LoadSceneAsync.
        SceneManager::RegisterScene("First", [](Scene&) { GameObject::Create("FirstRoot")->AddComponent<Marker>(); });
        SceneManager::RegisterScene("Second", [](Scene&) { GameObject::Create("SecondRoot"); });
    }
};

TEST_F(SceneTest, AdditiveLoadCompletesInTheNextFrame) {
    auto op = SceneManager::LoadSceneAsync("First", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Marker::awakes, 0);
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Marker::awakes, 1);
    ASSERT_NE(SceneManager::GetSceneByName("First"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");

    SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // First has been the active scene so far, so the role is handed to Second before First is
    // unloaded.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Second"));
    auto unload = SceneManager::UnloadSceneAsync("First");
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
    EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
}

TEST_F(SceneTest, SingleLoadKeepsOnlyObjectsMarkedToSurvive) {
    SceneManager::LoadSceneAsync("First");
    Frame();
    GameObject* keeper = GameObject::Create("Keeper");
    // Keeper is created while First is loaded and would go with it in the single load that
    // follows.
    Object::DontDestroyOnLoad(keeper);
    SceneManager::LoadSceneAsync("Second");
    Frame();
    EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, UnloadedListenersGetTheSceneBeforeItIsFreed) {
    std::vector<std::string> told;
    // The lambda holds a reference to told, so the listener is removed before told goes out of
    // scope. A failed ASSERT leaves just the lambda, not the test.
    auto listener = SceneManager::sceneUnloaded().AddListenerUntargeted([&told](Scene* s) {
        ASSERT_NE(s, nullptr);
        told.push_back(s->name() + (s->isLoaded() ? " loaded" : " unloaded") + " roots " +
                       std::to_string(s->rootCount()));
    });
    SceneManager::LoadSceneAsync("First");
    Frame();
    SceneManager::LoadSceneAsync("Second");  // single: unloads First
    Frame();
    SceneManager::LoadSceneAsync("First", LoadSceneMode::Additive);
    Frame();
    SceneManager::UnloadSceneAsync("Second");
    Frame();
    SceneManager::sceneUnloaded().RemoveListener(listener);
    // The additive load adds no entry. At the time of the call the roots are gone and the loaded
    // flag is cleared, but the name can still be read.
    EXPECT_EQ(told, (std::vector<std::string>{"First unloaded roots 0", "Second unloaded roots 0"}));
}

TEST_F(SceneTest, UnknownScenesAreClearErrors) {
    // The inner try checks that the message names the scene, then rethrows so that EXPECT_THROW
    // still sees the exception. The call itself throws; no frame is needed.
    EXPECT_THROW(
        {
            try {
                SceneManager::LoadSceneAsync("Nowhere");
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_THROW(SceneManager::UnloadSceneAsync("Nowhere"), std::invalid_argument);
}

}  // namespace
