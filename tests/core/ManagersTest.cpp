/*
 * Loads small managers through the registry, at once or frame by frame, and checks which come
 * alive and in what order. Template turns a component type into a loadable template, and Registry
 * puts a list of them on a fresh registry and runs the one frame it needs before Load or LoadAsync
 * can be called. Needs between managers are declared once at namespace scope and hold for all
 * tests. The evidence is gAwakes, to which each Noted manager adds its type name when it awakens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DependencyAttribute.h"
#include "core/Managers.h"
#include "core/MonoSingleton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/EngineTest.h"

namespace {

std::vector<std::string> gAwakes;

// A manager that notes when it comes alive.
class Noted : public engine::Behaviour {
public:
    // GetTypeName gives the most derived class, so a DerivedNeedy is noted as "DerivedNeedy" and
    // not as "NeedyBase".
    void Awake() override { gAwakes.emplace_back(GetTypeName()); }
};

class Alpha : public Noted {};
class Beta : public Noted {};
class Gamma : public Noted {};
class Provider : public Noted {};
class Needy : public Noted {};
class NeedyBase : public Noted {};
// Has no declaration of its own: its need for Provider can only come from NeedyBase.
class DerivedNeedy : public NeedyBase {};
class Orphan : public Noted {};
class Absent : public Noted {};
class Ping : public Noted {};
class Pong : public Noted {};
class Rock : public Noted {};
class Paper : public Noted {};
class Scissors : public Noted {};

// Not a Noted, so its awakening leaves no entry in gAwakes.
class Radio : public MonoSingleton<Radio> {};

// The constants are not used by name; making the declaration is what counts. Since a declaration
// applies to the type in all tests, each faulty arrangement below has types of its own and cannot
// spoil the tests that should load.
const DependencyAttribute kNeedy = DependencyAttribute::Declare<Needy>({typeid(Provider)});
const DependencyAttribute kNeedyBase = DependencyAttribute::Declare<NeedyBase>({typeid(Provider)});
const DependencyAttribute kOrphan = DependencyAttribute::Declare<Orphan>({typeid(Absent)});
const DependencyAttribute kPing = DependencyAttribute::Declare<Ping>({typeid(Pong)});
const DependencyAttribute kPong = DependencyAttribute::Declare<Pong>({typeid(Ping)});
// Rock needs Paper, Paper needs Scissors and Scissors needs Rock. No two of them need each other
// directly, which makes this a different case from Ping and Pong.
const DependencyAttribute kRock = DependencyAttribute::Declare<Rock>({typeid(Paper)});
const DependencyAttribute kPaper = DependencyAttribute::Declare<Paper>({typeid(Scissors)});
const DependencyAttribute kScissors = DependencyAttribute::Declare<Scissors>({typeid(Rock)});

class ManagersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives a test, so names left by the one before would break the exact
        // comparisons.
        gAwakes.clear();
    }

    // A template named `name` whose root carries a T; `marker` tells templates of the same name apart.
    template <class T>
    engine::GameObject* Template(const std::string& name, const std::string& marker = "") {
        // The counter keeps paths apart when names repeat: two templates named "Alpha" may become
        // "ManagersTest/1/Alpha" and "ManagersTest/3/Alpha", while both roots are still called
        // "Alpha".
        const std::string path = "ManagersTest/" + std::to_string(++mCount) + "/" + name;
        // Name and marker are captured by copy because the factory stays registered after this
        // call has returned.
        engine::Resources::RegisterTemplate(path, [name, marker] {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->AddComponent<T>();
            if (!marker.empty())
                engine::GameObject::Create(marker, go->transform());
            return go;
        });
        return engine::Resources::Load<engine::GameObject>(path);
    }

    // A registry with these templates that has run its first tick.
    Managers* Registry(std::vector<engine::GameObject*> templates) {
        engine::GameObject* go = engine::GameObject::Create("Managers");
        auto* registry = go->AddComponent<Managers>();
        for (engine::GameObject* t : templates)
            registry->m_ManagerTemplates.emplace_back(t);
        // The templates must be in the list before this frame, as the registry turns them into
        // nodes on its first tick.
        Frame();
        return registry;
    }

    std::vector<std::string> ChildNames(Managers* registry) const {
        std::vector<std::string> names;
        for (engine::Transform* child : registry->transform()->children())
            names.push_back(child->gameObject()->name);
        return names;
    }

private:
    int mCount = 0;
};

}  // namespace

TEST_F(ManagersTest, FirstTickMakesTheRegistryReadyAndKeepsIt) {
    EXPECT_FALSE(Managers::IsReady());
    EXPECT_EQ(Managers::Get<Alpha>(), nullptr);
    // The empty slot in the middle is passed over: three entries give two nodes.
    Managers* registry = Registry({Template<Alpha>("Alpha"), nullptr, Template<Beta>("Beta")});
    EXPECT_TRUE(Managers::IsReady());
    EXPECT_FALSE(Managers::IsLoaded());
    EXPECT_EQ(Managers::NodeList().size(), 2u);
    EXPECT_EQ(registry->gameObject()->scene(), engine::World::Get().dontDestroyOnLoadScene());
}

TEST_F(ManagersTest, TemplatesWithoutMatchingComponentOrRepeatedTypeAreIgnored) {
    // A template counts only if its name matches its component's type. "NotAlpha" carries an Alpha
    // and drops out; the third is a second Alpha and drops out too. The marker child shows that
    // the earlier one was kept.
    Managers* registry = Registry({Template<Alpha>("Alpha", "first"), Template<Alpha>("NotAlpha"),
                                   Template<Alpha>("Alpha", "second"), Template<Beta>("Beta")});
    ASSERT_EQ(Managers::NodeList().size(), 2u);
    Managers::Load(false);
    EXPECT_TRUE(Managers::IsLoaded());
    EXPECT_EQ(ChildNames(registry), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_NE(registry->transform()->Find("Alpha/first"), nullptr);
    // A load without dependencies uses up the node list. After a load with them the nodes can
    // still be looked up, as the next test does.
    EXPECT_TRUE(Managers::NodeList().empty());
}

TEST_F(ManagersTest, DependencyIsInstantiatedBeforeTheManagerNeedingIt) {
    Managers* registry = Registry({Template<Alpha>("Alpha"), Template<Needy>("Needy"), Template<Provider>("Provider")});
    Managers::Load(true);
    // Needy stands before Provider in the templates but has to wait for it, while Alpha needs
    // nothing and keeps its place at the front.
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Alpha", "Provider", "Needy"}));
    EXPECT_EQ(ChildNames(registry), (std::vector<std::string>{"Alpha", "Provider", "Needy"}));
    const DependencyNode* provider = Managers::FindNode(typeid(Provider));
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(provider->IsProcessed());
    // The links run from the needed to the needing: Provider lists Needy as a child, and Needy has
    // a parent.
    EXPECT_EQ(provider->Childs(), (std::vector<std::type_index>{typeid(Needy)}));
    EXPECT_TRUE(Managers::FindNode(typeid(Needy))->HaveParent());
}

TEST_F(ManagersTest, DependenciesAreInheritedFromBaseClasses) {
    Registry({Template<DerivedNeedy>("DerivedNeedy"), Template<Provider>("Provider")});
    Managers::Load(true);
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Provider", "DerivedNeedy"}));
}

TEST_F(ManagersTest, DisabledDependenciesKeepTemplateOrder) {
    Registry({Template<Needy>("Needy"), Template<Provider>("Provider")});
    Managers::Load(false);
    // Needy still declares its need for Provider, but passing false leaves the declaration unread.
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Needy", "Provider"}));
}

TEST_F(ManagersTest, MissingDependencyIsReportedAndLeavesRegistryNotLoaded) {
    Registry({Template<Orphan>("Orphan")});
    try {
        Managers::Load(true);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Manager Absent not found and Orphan need that!");
    }
    EXPECT_FALSE(Managers::IsLoaded());
    // The missing type is noticed before anything is instantiated, so a failed load leaves no
    // half-built set of managers.
    EXPECT_TRUE(gAwakes.empty());
}

TEST_F(ManagersTest, MutualDependencyFailsWhileLinking) {
    Registry({Template<Ping>("Ping"), Template<Pong>("Pong")});
    EXPECT_THROW(Managers::Load(true), std::runtime_error);
    EXPECT_FALSE(Managers::IsLoaded());
    EXPECT_TRUE(gAwakes.empty());
}

TEST_F(ManagersTest, CycleOfThreeEndsTheLoadWithAnError) {
    Registry(
        {Template<Rock>("Rock"), Template<Paper>("Paper"), Template<Scissors>("Scissors"), Template<Alpha>("Alpha")});
    try {
        Managers::Load(true);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cycle"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Rock, Paper, Scissors"), std::string::npos) << e.what();
    }
    // Unlike a mutual pair, a longer cycle shows up only once instantiation is under way. Alpha
    // waits for nobody and is already alive when the three others are found to be stuck.
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Alpha"}));
    EXPECT_FALSE(Managers::IsLoaded());
}

TEST_F(ManagersTest, CycleOfThreeEndsTheAsyncLoadWithoutDone) {
    Registry({Template<Rock>("Rock"), Template<Paper>("Paper"), Template<Scissors>("Scissors")});
    engine::Debug::Capture log;
    // No exception reaches the caller of an async load. A failure shows only in the log and in a
    // handle that never becomes done.
    auto info = Managers::LoadAsync(true);
    Frame(10);
    EXPECT_FALSE(info->IsDone());
    EXPECT_TRUE(log.Contains("cycle"));
    EXPECT_FALSE(Managers::IsLoaded());
}

TEST_F(ManagersTest, AsyncLoadAdvancesOneManagerPerFrame) {
    Registry({Template<Alpha>("Alpha"), Template<Beta>("Beta"), Template<Gamma>("Gamma")});
    auto info = Managers::LoadAsync(false);
    EXPECT_FLOAT_EQ(info->Progress(), 0.0f);
    EXPECT_FALSE(info->IsDone());

    // One of three managers is made in each frame, so progress goes 1/3, 2/3, 1.
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (float progress : expected) {
        // Asked before each frame, this also shows that the handle is not done at 2/3.
        EXPECT_FALSE(info->IsDone());
        Frame();
        EXPECT_FLOAT_EQ(info->Progress(), progress);
    }
    EXPECT_TRUE(info->IsDone());
    EXPECT_TRUE(Managers::IsLoaded());
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    // With everything already loaded, the new handle is done at once, without a frame.
    auto again = Managers::LoadAsync(false);
    EXPECT_TRUE(again->IsDone());
}

TEST_F(ManagersTest, AsyncLoadWithDependenciesLinksThenInstantiatesInOrder) {
    Registry({Template<Needy>("Needy"), Template<Provider>("Provider")});
    auto info = Managers::LoadAsync(true);
    Frame(2);  // one frame per type to link
    EXPECT_TRUE(gAwakes.empty());
    Frame();
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Provider"}));
    // One of two managers exists, hence 0.5. The two linking frames do not count towards progress;
    // if they did, three steps of four would give 0.75.
    EXPECT_FLOAT_EQ(info->Progress(), 0.5f);
    Frame();
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"Provider", "Needy"}));
    EXPECT_TRUE(info->IsDone());
}

TEST_F(ManagersTest, AsyncLoadWithMissingDependencyStopsWithoutDone) {
    Registry({Template<Orphan>("Orphan")});
    engine::Debug::Capture log;
    auto info = Managers::LoadAsync(true);
    Frame(3);
    EXPECT_FALSE(info->IsDone());
    EXPECT_TRUE(log.Contains("Manager Absent not found and Orphan need that!"));
}

TEST_F(ManagersTest, GetFindsManagersAmongDescendantsIncludingInactive) {
    Managers* registry = Registry({Template<Radio>("Radio")});
    Managers::Load(false);
    Radio* radio = Managers::Get<Radio>();
    ASSERT_NE(radio, nullptr);
    // A singleton at the root would be moved to survive scene changes; as a child of the registry
    // it stays where it was put.
    EXPECT_EQ(radio->gameObject()->transform()->parent(), registry->transform());
    EXPECT_EQ(Radio::Instance(), radio);
    EXPECT_FALSE(Radio::isTemporaryInstance);

    auto* hidden = engine::GameObject::Create("Hidden", registry->transform());
    // Switched off before the component is added, so Gamma never awakens and Get has to find it by
    // searching inactive objects as well.
    hidden->SetActive(false);
    Gamma* gamma = hidden->AddComponent<Gamma>();
    EXPECT_EQ(Managers::Get<Gamma>(), gamma);
    EXPECT_EQ(Managers::Get<Beta>(), nullptr);
}
