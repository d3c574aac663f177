/*
 * Follows a one-per-class component through the two ways it can come into being: added to an
 * object, where it records itself on awakening, or made on demand when Instance() finds none. The
 * record, the temporary flag and the initialised state belong to the class and not to an object,
 * so they carry over between objects until the engine is reset. The gInitCalls counter shows how
 * often Init really ran.
 */
#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "support/EngineTest.h"

namespace {

int gInitCalls = 0;

class Jukebox : public MonoSingleton<Jukebox> {
public:
    void Init() override { ++gInitCalls; }
};

class MonoSingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gInitCalls = 0;
    }
};

}  // namespace

TEST_F(MonoSingletonTest, FirstObjectInSceneIsRecordedAndInitialisedOnce) {
    auto* first = engine::GameObject::Create("A")->AddComponent<Jukebox>();
    EXPECT_TRUE(Jukebox::IsInstantiated());
    // Init has run by the time AddComponent returns, before anyone asks for the instance; asking
    // later does not run it again.
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_FALSE(Jukebox::isTemporaryInstance);
}

TEST_F(MonoSingletonTest, SecondInstanceDestroysItselfWithWarningNamingTheClass) {
    auto* first = engine::GameObject::Create("A")->AddComponent<Jukebox>();
    engine::Debug::Capture log;
    auto* secondObject = engine::GameObject::Create("B");
    // Kept in a Ref because the duplicate destroys itself while being added. A Ref to a destroyed
    // object tests false, which a plain pointer could not show.
    engine::Ref<Jukebox> second = secondObject->AddComponent<Jukebox>();

    EXPECT_FALSE(second);
    // Only the component goes; the object that carried it remains and can be asked.
    EXPECT_EQ(secondObject->GetComponent<Jukebox>(), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "Another instance of Jukebox is already exist! Destroying self..."));
    // The duplicate's destruction must not clear the record of the first.
    EXPECT_TRUE(Jukebox::IsInstantiated());
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(gInitCalls, 1);
}

TEST_F(MonoSingletonTest, MissingInstanceIsCreatedAsTemporaryWithInitOnce) {
    EXPECT_FALSE(Jukebox::IsInstantiated());
    engine::Debug::Capture log;
    Jukebox* j = Jukebox::Instance();

    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->gameObject()->name, "Temp Instance of Jukebox");
    EXPECT_TRUE(Jukebox::isTemporaryInstance);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No instance of Jukebox, a temporary one is created."));
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_EQ(gInitCalls, 1);
}

TEST_F(MonoSingletonTest, ExistingObjectIsFoundWithoutCreatingOne) {
    auto* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    auto* j = holder->AddComponent<Jukebox>();  // not awoken while inactive, so not yet recorded
    EXPECT_FALSE(Jukebox::IsInstantiated());
    holder->SetActive(true);
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_FALSE(Jukebox::isTemporaryInstance);
}

TEST_F(MonoSingletonTest, ReplacementAfterDestroyIsRecordedWithoutSecondInit) {
    auto* first = engine::GameObject::Create("A");
    first->AddComponent<Jukebox>();
    engine::Object::Destroy(first);
    // The destruction completes within this frame, so the record is checked after it.
    Frame();
    EXPECT_FALSE(Jukebox::IsInstantiated());

    auto* second = engine::GameObject::Create("B")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), second);
    // The new object is recorded, yet the count stays at 1: initialisation is remembered for the
    // class, whichever object was first.
    EXPECT_EQ(gInitCalls, 1);
}

TEST_F(MonoSingletonTest, OnlyRootInstanceIsMovedToSurviveSceneChanges) {
    auto* root = engine::GameObject::Create("Root");
    root->AddComponent<Jukebox>();
    EXPECT_EQ(root->scene(), engine::World::Get().dontDestroyOnLoadScene());

    // Without the reset, the child's Jukebox would be a duplicate of the one on Root and destroy
    // itself.
    engine::World::Get().Reset();
    auto* parent = engine::GameObject::Create("Parent");
    auto* child = engine::GameObject::Create("Child", parent->transform());
    engine::Debug::Capture log;
    child->AddComponent<Jukebox>();
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_NE(parent->scene(), engine::World::Get().dontDestroyOnLoadScene());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(MonoSingletonTest, EngineResetStartsTheClassAfresh) {
    // Makes a temporary instance, so both the record and the flag are set before the reset clears
    // them. This is also the first of the two Init calls counted below.
    Jukebox::Instance();
    engine::World::Get().Reset();
    EXPECT_FALSE(Jukebox::IsInstantiated());
    EXPECT_FALSE(Jukebox::isTemporaryInstance);
    engine::GameObject::Create("A")->AddComponent<Jukebox>();
    EXPECT_EQ(gInitCalls, 2);
}
