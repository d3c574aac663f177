/*
 * Checks when behaviour hooks run, when destroyed objects stop being reachable, and how lookups
 * and reparenting treat the hierarchy. A Recorder appends the name of a hook it receives to the
 * list behind gLog, and tests compare that list with an exact expected sequence. The fixture lends
 * its own log to gLog for the length of a test. Tests step the engine with Frame(), so checking
 * before and after that call separates what happens at once from what waits for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Null outside a test, in which case Note drops the entry. The list belongs to the fixture, so
// this pointer must not outlive it.
std::vector<std::string>* gLog = nullptr;

class Recorder : public Behaviour {
public:
    // Hooks that run inside AddComponent have already used the default by the time a caller can
    // change this.
    std::string label = "R";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (gLog)
            gLog->push_back(label + "." + hook);
    }
};

// Tells whether its memory is still there: the destructor clears the flag it points at.
class Canary : public Behaviour {
public:
    // The caller owns the flag and must keep it alive until the component's destructor has written
    // through it. Null means that nobody is watching.
    bool* alive = nullptr;
    // Read through a raw pointer after destruction to show that the storage is still intact.
    int value = 42;
    ~Canary() override {
        if (alive)
            *alive = false;
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog = &log;
    }
    // The base teardown goes first so that hooks it may trigger still find a list; log itself
    // lives until the fixture is destroyed.
    void TearDown() override {
        EngineTest::TearDown();
        gLog = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, HooksRunInOrderOverALife) {
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));

    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));

    log.clear();
    // The frame between the two switches adds no Update, and activating again repeats OnEnable
    // without a second Awake or, so far, any frame hook.
    go->SetActive(false);
    Frame();
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"R.OnDisable", "R.OnEnable"}));

    log.clear();
    // The object still gets a full Update and LateUpdate in the coming frame; OnDisable then comes
    // before OnDestroy.
    Object::Destroy(go);
    EXPECT_TRUE(log.empty()) << "Destroy waits for the end of the frame";
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreAwokenOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    // The child is not switched off itself. Sitting under an inactive parent is enough to hold
    // back its Awake.
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    // A component that was never awoken gets no OnDestroy.
    log.clear();
    GameObject* sleeper = GameObject::Create("Sleeper");
    sleeper->SetActive(false);
    // Setting the label after AddComponent is early enough here, since an inactive object has not
    // run any hook yet.
    sleeper->AddComponent<Recorder>()->label = "S";
    Object::DestroyImmediate(sleeper);
    EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, DestroyedRefAnswersNullWhileMemoryStaysUntilFrameEnd) {
    bool memoryAlive = true;
    GameObject* go = GameObject::Create("Doomed");
    Canary* canary = go->AddComponent<Canary>();
    canary->alive = &memoryAlive;
    Ref<Canary> ref = canary;
    Ref<GameObject> goRef = go;
    ASSERT_TRUE(ref);

    // Both Refs read as null at once, but the memory goes in the next Frame(), so code further up
    // the stack can go on using its raw pointers until then.
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(memoryAlive);
    EXPECT_EQ(canary->value, 42) << "the raw pointer on this stack is still valid";

    Frame();
    EXPECT_FALSE(memoryAlive);

    // A reused slot does not bring the old Ref back to life.
    GameObject* other = GameObject::Create("Other");
    // The canary pointer dangles from here on, so just the Refs are checked.
    other->AddComponent<Canary>();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
}

TEST_F(LifecycleTest, DelayedDestroyAndDisabledBehaviours) {
    Ref<GameObject> go = GameObject::Create("Later");
    Recorder* r = go->AddComponent<Recorder>();
    // A frame lasts 0.1 s: two frames reach 0.2, short of the delay, and the third reaches 0.3 and
    // destroys the object.
    Object::Destroy(go, 0.25f);
    Frame(2);
    EXPECT_TRUE(go);
    Frame();
    EXPECT_FALSE(go);

    log.clear();
    GameObject* quiet = GameObject::Create("Quiet");
    r = quiet->AddComponent<Recorder>();
    // Awake and OnEnable already ran on adding. Disabling before the first frame adds OnDisable
    // and keeps Start and Update from running.
    r->SetEnabled(false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.OnDisable"}));
}

TEST_F(LifecycleTest, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom in Update"); }
    };
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>();
    Debug::Capture capture;
    Frame();
    EXPECT_TRUE(capture.Contains(LogType::Exception, "boom in Update"));
    // LateUpdate is a later phase than the Update that threw, so its entry shows that the frame
    // carried on.
    EXPECT_NE(std::find(log.begin(), log.end(), "R.LateUpdate"), log.end());
}

TEST_F(LifecycleTest, FindAndComponentLookups) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    b->AddComponent<Recorder>();
    // Just b is inactive; root and a stay active. The lookups below differ in whether they pass
    // over b, and a path given to Transform::Find still reaches it.
    b->SetActive(false);
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    EXPECT_EQ(GameObject::Find("Root/A"), a);
    EXPECT_EQ(GameObject::Find("B"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    // b has a Transform of its own, yet the search does not stop there but at the first active
    // object above it.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), a->transform()) << "inactive objects are skipped";
    EXPECT_EQ(b->GetComponent<Recorder>()->GetTypeName(), "Recorder");
}

TEST_F(LifecycleTest, SetParentKeepsWorldPosition) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetLocalPosition({100, 50});
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* c = GameObject::Create("C");
    c->transform()->SetLocalPosition({120, 70});
    // Keeping the world position means solving for the local one: (120 - 100) / 2 = 10 and (70 -
    // 50) / 2 = 10.
    c->transform()->SetParent(p->transform(), true);
    EXPECT_FLOAT_EQ(c->transform()->localPosition().x, 10);
    EXPECT_FLOAT_EQ(c->transform()->localPosition().y, 10);
    EXPECT_FLOAT_EQ(c->transform()->position().x, 120);
    // With false the local value 10 is carried over unchanged, and without a parent it is also the
    // world position.
    c->transform()->SetParent(nullptr, false);
    EXPECT_FLOAT_EQ(c->transform()->position().x, 10);
}

}  // namespace
