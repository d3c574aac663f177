#pragma once
// The only component of the launch scene: it loads the main scene beside it, makes it the active scene once
// loaded, and unloads the launch scene.
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"

class Launcher : public engine::Behaviour {
public:
    Launcher() = default;
    Launcher(const Launcher& other) : engine::Behaviour(other) {}  // a copy starts no load of its own

    void Awake() override;
    void Update() override;

private:
    engine::AsyncOperationPtr mMainSceneLoader;
};
