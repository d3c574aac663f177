#pragma once
// The engine's state and its frame protocol, in one place. One frame, in this order:
//   1. time advances; pending scene loads and unloads are carried out;
//   2. Start runs for every component that became active and enabled since the last frame;
//   3. Update on every active and enabled behaviour;
//   4. frame tasks waiting for the next frame, for seconds or for a condition resume; delayed calls and
//      delayed destructions that are due run;
//   5. LateUpdate;
//   6. objects marked with Destroy are torn down (OnDisable, OnDestroy, Refs answer null);
//   7. the host renders;
//   8. frame tasks waiting for the end of the frame resume; objects destroyed since step 6 are torn down;
//   9. the memory of everything torn down during the frame is released.
// Hosts call Step once per frame; tests use HeadlessHost. World.cpp runs these steps; the parts they call live
// in files of one job each: WorldRegistry.cpp (ids and destruction), WorldScenes.cpp (scene tree and the
// lifecycle hooks), WorldInstantiate.cpp (copies of trees) and WorldScheduler.cpp (frame tasks, delayed calls).
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;

class World {
public:
    static World& Get();

    // Runs one frame of `deltaTime` seconds (ignored while captureFramerate is set). `render` is step 7.
    void Step(float deltaTime, const std::function<void()>& render = {});
    // Tears down every object, scene, task and setting of the engine (between tests), then runs the reset
    // hooks that modules with state of their own have added.
    void Reset();
    static void AddResetHook(std::function<void()> hook);

    // Object registry.
    ObjectId Register(Object* obj);
    void Unregister(Object* obj);
    Object* Find(ObjectId id) const;
    void Adopt(std::unique_ptr<Object> owned);
    void Destroy(Object* obj, float delay);
    void DestroyImmediate(Object* obj);
    // Marks an object dead without running any hook; its memory goes at the end of the frame.
    void Retire(Object* obj);
    size_t liveObjectCount() const;

    // Scene tree and lifecycle.
    void AddRoot(GameObject* go, Scene* scene);
    void RemoveRoot(GameObject* go);
    Scene* SceneForNewRoots();
    void RefreshActive(GameObject* go);  // after SetActive or a parent change
    void OnBehaviourEnabledChanged(Behaviour* b);
    // Awake (once) and OnEnable for a behaviour that is now active and enabled; OnDisable when it stops being so.
    void Wake(Behaviour* b);
    void Disable(Behaviour* b);
    void OnComponentAdded(Component* c);
    Object* Instantiate(Object* original, Transform* parent, bool worldPositionStays);
    void ForEachBehaviour(const std::function<void(Behaviour*)>& fn);

    // Scenes.
    std::vector<std::unique_ptr<Scene>>& scenes() { return mScenes; }
    Scene* activeScene() const { return mActiveScene; }
    void SetActiveScene(Scene* s) { mActiveScene = s; }
    // The loaded scenes, then the scene of objects that survive scene changes.
    std::vector<Scene*> LoadedScenes();
    Scene* assetStore();
    Scene* dontDestroyOnLoadScene();
    Scene* NewScene(const std::string& name);
    // Tears down the scene's objects, then tells `unloaded` (the scene still valid, no longer loaded), then
    // frees the scene.
    void UnloadScene(Scene* scene, const std::function<void(Scene*)>& unloaded = {});
    void SetBuildTarget(Scene* scene) { mBuildTarget = scene; }
    Scene* buildTarget() const { return mBuildTarget; }
    void QueueSceneOperation(std::function<void()> op) { mSceneOps.push_back(std::move(op)); }

    // Frame tasks and delayed calls.
    Coroutine StartCoroutine(Behaviour* owner, Task<> task);
    void StopCoroutine(Coroutine c);
    void StopCoroutinesOf(const Behaviour* owner);
    bool IsRunning(Coroutine c) const;
    // Ends every task whose chain holds a member coroutine of the object `id` (it is being torn down).
    void EndTasksBoundTo(ObjectId id);
    // Suspends the running task until `ready` (or the next frame); `promise` is the task that waits, if any.
    void Wait(std::coroutine_handle<> h, detail::TaskPromiseBase* promise, std::function<bool()> ready,
              WaitPhase phase);
    void Invoke(Behaviour* owner, std::string name, float delay, float repeat, std::function<void()> fn);
    void CancelInvoke(const Behaviour* owner, const std::string* name);
    bool IsInvoking(const Behaviour* owner, const std::string* name) const;

    // Clock state (read through Time).
    struct Clock {
        double time = 0, unscaledTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, maximumDeltaTime = 0.3333333f;
        int frameCount = 0, captureFramerate = 0;
    };
    Clock& clock() { return mClock; }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    World();
    ~World();
    // Parts of the frame, in the order Step runs them.
    void ResumeWaits(WaitPhase phase);  // steps 4 and 8: frame tasks whose wait is over
    void RunDueInvocations();           // step 4: delayed calls that are due
    void RunDueDestroys();              // step 4: delayed destructions that are due
    void ProcessDestroyQueue();         // steps 6 and 8: tear down what Destroy marked
    // Resumes a task of `record` as the running one; ends the record once its task is done or was stopped.
    void RunRecord(uint64_t record, std::coroutine_handle<> h);
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::vector<std::unique_ptr<Scene>> mScenes;
    std::vector<std::function<void()>> mSceneOps;
    Scene* mActiveScene = nullptr;
    Scene* mBuildTarget = nullptr;
    Clock mClock;
};

}  // namespace engine
