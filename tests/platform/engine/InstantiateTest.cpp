/*
 * Checks what a copied object tree keeps, what it redirects and what starts fresh. References into
 * the copied tree must point at the matching nodes of the copy, while references outside stay as
 * they are. The small component classes cover the ways a component can describe its references: an
 * override that maps each one, a compile-time field list, and mixtures of both along an
 * inheritance chain. Tests build a tree, fill these components, instantiate it and compare both
 * sides.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Has no copy constructor of its own, so the implicit one copies every field, counters included;
// RemapReferences then redirects the two references and the event's targets.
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
    // A second child shows that the copy keeps the children in order.
    GameObject::Create("Second", root->transform());
    auto* p = root->AddComponent<Pointer>();
    p->inside = child;
    p->outside = world;
    // Persistent listeners belong to the object's data and travel with a copy; the one added below
    // is a runtime listener and stays with the original.
    p->onPoke.AddPersistentListener(Delegate<>(p, &Pointer::Poked, "Poked"));
    int runtimeCalls = 0;
    p->onPoke.AddListenerUntargeted([&] { ++runtimeCalls; });

    GameObject* copy = Object::Instantiate(root);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name, "Root(Clone)");
    ASSERT_EQ(copy->transform()->childCount(), 2);
    EXPECT_EQ(copy->transform()->GetChild(1)->gameObject()->name, "Second");

    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    // The original was awoken once, so the copy takes over 1 and its own Awake makes it 2. A fresh
    // component would show only 1.
    EXPECT_EQ(cp->awakes, p->awakes + 1) << "field values are copied, then the copy is awoken";
    EXPECT_EQ(cp->inside.get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(cp->outside.get(), world);

    cp->onPoke.Invoke();
    EXPECT_EQ(cp->pokes, 1) << "the persistent listener now targets the copy";
    EXPECT_EQ(p->pokes, 0);
    EXPECT_EQ(runtimeCalls, 0) << "runtime listeners are not copied";
}

// A template is built by its function on the first load and kept inactive, so its components are
// not awoken. Copies made from it become active and are awoken once.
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
    // Instantiating a component copies its whole game object and returns the matching component of
    // the copy.
    Pointer* copy = Object::Instantiate(tmpl->GetComponent<Pointer>(), parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The template holds a Pointer too, so this also proves that the search passes over inactive
    // templates.
    EXPECT_EQ(GameObject::FindObjectOfType<Pointer>(), copy);

    Debug::Capture capture;
    EXPECT_EQ(Resources::Load<GameObject>("Things/Missing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Things/Missing"));
}

// Every node of `copy` has the local values of the matching node of `original`, depth first.
void ExpectSameTransforms(const Transform* original, const Transform* copy) {
    SCOPED_TRACE(original->gameObject()->name);
    EXPECT_EQ(copy->localPosition(), original->localPosition());
    EXPECT_EQ(copy->localEulerAngles(), original->localEulerAngles());
    EXPECT_EQ(copy->localScale(), original->localScale());
    // ASSERT leaves this call when the counts differ, which keeps GetChild below within range.
    ASSERT_EQ(copy->childCount(), original->childCount());
    for (int i = 0; i < original->childCount(); ++i)
        ExpectSameTransforms(original->GetChild(i), copy->GetChild(i));
}

TEST_F(InstantiateTest, CopiesOfNestedTreesKeepEveryTransformValue) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", child->transform());
    struct Values {
        GameObject* go;
        Vector3 position, euler, scale;
    };
    // Position, rotation and scale differ on each node, with negative and uneven values, so a
    // swapped, dropped or defaulted component shows up.
    const Values values[] = {
        {root, {5, -7, 2}, {0, 0, 30}, {2, 3, 1}},
        {child, {-11, 13, -1}, {10, 20, -45}, {0.5f, 0.25f, 4}},
        {leaf, {17, 19, 3}, {0, 0, 90}, {-1, 1, 1}},
    };
    for (const Values& v : values) {
        v.go->transform()->SetLocalPosition(v.position);
        v.go->transform()->SetLocalEulerAngles(v.euler);
        v.go->transform()->SetLocalScale(v.scale);
    }
    GameObject* holder = GameObject::Create("Holder");
    // With this scale, a copy that kept its world values instead of its local ones would fail the
    // comparison below.
    holder->transform()->SetLocalScale({3, 3, 3});

    // The child is copied on its own as well, so a subtree whose original had a parent is covered
    // both with and without a new one.
    for (Transform* parent : {static_cast<Transform*>(nullptr), holder->transform()}) {
        SCOPED_TRACE(parent ? "under a parent" : "as a root");
        ExpectSameTransforms(root->transform(), Object::Instantiate(root, parent)->transform());
        ExpectSameTransforms(child->transform(), Object::Instantiate(child, parent)->transform());
    }
    // With true as the last argument the world placement is kept instead, so the local values must
    // change to offset the holder's scale of 3. The tolerances allow for rounding in that
    // conversion.
    GameObject* kept = Object::Instantiate(child, holder->transform(), true);
    const Vector3 want = child->transform()->position(), got = kept->transform()->position();
    EXPECT_NEAR(got.x, want.x, 1e-3f) << "the world position stays";
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(kept->transform()->rotation(), child->transform()->rotation(), 1e-3f);
    EXPECT_NEAR(kept->transform()->lossyScale().x, child->transform()->lossyScale().x, 1e-4f);
}

// A component of the listed form: what it lists is copied and remapped, the rest starts fresh.
class Listed : public Behaviour {
public:
    Listed() = default;
    // A field that is neither initialised here nor listed in Fields takes its default in the copy.
    // A new field must therefore be added to the list if copies are to carry it.
    Listed(const Listed& other) : Behaviour(other) { CopyFields(*this, other); }
    // The list names its base class, so walking it can continue into what the base describes.
    static constexpr auto Fields() {
        return engine::Fields<Listed, Behaviour>(&Listed::target, &Listed::targets, &Listed::onFire, &Listed::count);
    }
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    Event<> onFire;
    int count = 0;
    int shownFor = 0;  // not listed
    void Fired() { ++fired; }
    int fired = 0;
};

// The older form on top of a listed class: its copy constructor and RemapReferences cover its own field.
class OldOnListed : public Listed {
public:
    OldOnListed() = default;
    // The listed fields come through the base copy constructor; extra must be named here or it
    // would be empty in the copy.
    OldOnListed(const OldOnListed& other) : Listed(other), extra(other.extra) {}
    Ref<GameObject> extra;
    void RemapReferences(ReferenceMap& map) override {
        map(extra);
        // Without this call the references listed in the base would still point into the original
        // tree.
        Listed::RemapReferences(map);
    }
};

// A listed class on top of the older form: both lists and the override in between are walked.
class ListedOnOld : public OldOnListed {
public:
    ListedOnOld() = default;
    // The base constructor brings everything below this class, so the list here holds only the one
    // new field.
    ListedOnOld(const ListedOnOld& other) : OldOnListed(other) { CopyFields(*this, other); }
    static constexpr auto Fields() { return engine::Fields<ListedOnOld, OldOnListed>(&ListedOnOld::top); }
    Ref<GameObject> top;
};

// The older form with a Ref that its RemapReferences forgot.
class Forgetful : public Behaviour {
public:
    Ref<GameObject> remembered;
    // The implicit copy constructor copies this as it is, so in a clone it still points at the
    // original's child.
    Ref<GameObject> forgotten;
    void RemapReferences(ReferenceMap& map) override {
        map(remembered);
        Behaviour::RemapReferences(map);
    }
};

// The component's class has three levels above Behaviour, alternating between the two forms. Each
// level holds a reference into the tree, so a level that is skipped fails on its own line.
TEST_F(InstantiateTest, ListedFieldsAreCopiedAndRemappedInEveryChainOfClasses) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    auto* c = root->AddComponent<ListedOnOld>();
    c->target = a;
    c->targets = {a, b, outside};
    // The method belongs to Listed, so the target is given as that type, although the component
    // found in the copy is a ListedOnOld.
    c->onFire.AddPersistentListener(Delegate<>(static_cast<Listed*>(c), &Listed::Fired, "Fired"));
    c->count = 3;
    c->shownFor = 9;
    c->extra = b;
    c->top = a;
    // The enabled state lives in the base class and differs from its default, so it shows whether
    // the base part is copied.
    c->SetEnabled(false);

    auto* copy = Object::Instantiate(c);
    GameObject* ca = copy->transform()->GetChild(0)->gameObject();
    GameObject* cb = copy->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(copy->target.get(), ca);
    // The first two entries move to the copied children while the outside object stays, all in
    // their original order.
    EXPECT_EQ(copy->targets, (std::vector<Ref<GameObject>>{ca, cb, outside}));
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(copy->shownFor, 0) << "a field that is not listed starts as in a new component";
    EXPECT_EQ(copy->extra.get(), cb) << "the older form in the middle of the chain";
    EXPECT_EQ(copy->top.get(), ca);
    EXPECT_FALSE(copy->enabled()) << "the base classes copy what they list";
    // The listener must raise the copy's counter and leave the original's at 0.
    copy->onFire.Invoke();
    EXPECT_EQ(copy->fired, 1);
    EXPECT_EQ(c->fired, 0);
}

// A reference that still points into the original after remapping is logged as an error naming the
// class. The check exists only in debug builds, so the expectation is compiled out with NDEBUG.
TEST_F(InstantiateTest, ARefLeftPointingIntoTheOriginalIsReportedInDebugBuilds) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* f = root->AddComponent<Forgetful>();
    f->remembered = child;
    f->forgotten = child;
    Debug::Capture capture;
    auto* copy = Object::Instantiate(f);
    EXPECT_EQ(copy->remembered.get(), copy->transform()->GetChild(0)->gameObject());
#ifndef NDEBUG
    EXPECT_TRUE(capture.Contains(LogType::Error, "Forgetful::Fields()")) << "the forgotten field is reported";
#endif
    // The first message must be cleared, or the final check would find it again. With the
    // forgotten reference null, nothing points back and the same copy stays silent.
    capture.Clear();
    f->forgotten = nullptr;
    Object::Instantiate(f);
    EXPECT_FALSE(capture.Contains(LogType::Error, "original tree"));
}

}  // namespace
