#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Pointer : public Behaviour {
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Event<> onPoke;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void Poked() { ++pokes; }
    int pokes = 0;
    void RemapReferences(ReferenceMap& map) override {
        map(inside);
        map(outside);
        map(onPoke);
    }
};

using InstantiateTest = EngineTest;

TEST_F(InstantiateTest, CopyRemapsReferencesInsideAndKeepsOnesOutside) {
    GameObject* world = GameObject::Create("World");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject::Create("Second", root->transform());
    auto* p = root->AddComponent<Pointer>();
    p->inside = child;
    p->outside = world;
    p->onPoke.AddPersistentListener(Delegate<>(p, &Pointer::Poked, "Poked"));
    int runtimeCalls = 0;
    p->onPoke.AddListener([&] { ++runtimeCalls; });

    GameObject* copy = Object::Instantiate(root);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name, "Root(Clone)");
    ASSERT_EQ(copy->transform()->childCount(), 2);
    EXPECT_EQ(copy->transform()->GetChild(1)->gameObject()->name, "Second");

    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->awakes, p->awakes + 1) << "field values are copied, then the copy is awoken";
    EXPECT_EQ(cp->inside.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(cp->outside.get(), world);

    cp->onPoke.Invoke();
    EXPECT_EQ(cp->pokes, 1) << "the persistent listener now targets the copy";
    EXPECT_EQ(p->pokes, 0);
    EXPECT_EQ(runtimeCalls, 0) << "runtime listeners are not copied";
}

TEST_F(InstantiateTest, TemplatesStayInactiveAndCopiesComeAlive) {
    Resources::RegisterTemplate("Things/Widget", [] {
        GameObject* go = GameObject::Create("Widget");
        go->AddComponent<Pointer>();
        return go;
    });
    GameObject* tmpl = Resources::Load<GameObject>("Things/Widget");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->activeInHierarchy());
    EXPECT_EQ(tmpl->GetComponent<Pointer>()->awakes, 0);
    EXPECT_EQ(Resources::Load<GameObject>("Things/Widget"), tmpl) << "templates are built once";

    GameObject* parent = GameObject::Create("Parent");
    Pointer* copy = Object::Instantiate(tmpl->GetComponent<Pointer>(), parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(GameObject::FindObjectOfType<Pointer>(), copy);

    Debug::Capture capture;
    EXPECT_EQ(Resources::Load<GameObject>("Things/Missing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Things/Missing"));
}

}  // namespace
