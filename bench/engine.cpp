// Costs of the engine's hot paths as the app uses them: one frame over many active behaviours, copying a
// template tree, and dispatching an event channel to many listeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "events/CustomEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace {

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// A node of a copied tree, with a reference that the copy has to remap.
class Linked : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> peer;
    int value = 0;
    void RemapReferences(engine::ReferenceMap& map) override {
        map(peer);
        engine::Behaviour::RemapReferences(map);
    }
};

class Receiver : public engine::Behaviour {
public:
    float sum = 0;
    void OnProgress(float v) { sum += v; }
};

void FrameOverActiveComponents(benchmark::State& state) {
    engine::World& world = engine::World::Get();
    world.Reset();
    const int count = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i)
        tickers.push_back(engine::GameObject::Create("Ticker")->AddComponent<Ticker>());
    world.Step(1.0f / 60.0f);  // runs every Start once
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    long updates = 0;
    for (Ticker* t : tickers)
        updates += t->ticks - 1;
    // Shows that every component was updated in every measured frame.
    state.counters["updates/frame"] = static_cast<double>(updates) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
    world.Reset();
}
BENCHMARK(FrameOverActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A tree of `count` objects: each node has up to four children, and points at its parent.
engine::GameObject* BuildTree(int count) {
    std::vector<engine::GameObject*> nodes;
    nodes.push_back(engine::GameObject::Create("Root"));
    nodes.back()->AddComponent<Linked>();
    for (int i = 1; i < count; ++i) {
        engine::GameObject* parent = nodes[static_cast<size_t>((i - 1) / 4)];
        engine::GameObject* go = engine::GameObject::Create("Node", parent->transform());
        go->AddComponent<Linked>()->peer = parent;
        nodes.push_back(go);
    }
    return nodes.front();
}

void InstantiateTree(benchmark::State& state) {
    engine::World& world = engine::World::Get();
    world.Reset();
    const int count = static_cast<int>(state.range(0));
    engine::GameObject* original = BuildTree(count);
    original->SetActive(false);  // copied as a template is: without waking the copy
    for (auto _ : state) {
        engine::GameObject* copy = engine::Object::Instantiate(original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine::Object::DestroyImmediate(copy);
        world.Step(1.0f / 60.0f);  // releases the copy's memory
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    world.Reset();
}
BENCHMARK(InstantiateTree)->Arg(500)->Unit(benchmark::kMicrosecond);

void DispatchToListeners(benchmark::State& state) {
    engine::World& world = engine::World::Get();
    world.Reset();
    const int count = static_cast<int>(state.range(0));
    CustomEvent channel;
    std::vector<Receiver*> receivers;
    for (int i = 0; i < count; ++i) {
        auto* r = engine::GameObject::Create("Receiver")->AddComponent<Receiver>();
        channel.AddListener(engine::Delegate<float>(r, &Receiver::OnProgress, "OnProgress"));
        receivers.push_back(r);
    }
    const EventParams params{0.5f};
    for (auto _ : state)
        channel.Dispatch(params);
    benchmark::DoNotOptimize(receivers.front()->sum);
    state.SetItemsProcessed(state.iterations() * count);
    world.Reset();
}
BENCHMARK(DispatchToListeners)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
