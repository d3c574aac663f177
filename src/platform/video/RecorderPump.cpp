/*
 * Calls MP4Recorder::PollAll from each engine update; Ensure builds the object that carries it and
 * returns early while the static reference still holds one.
 */
#include "platform/video/RecorderPump.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/video/MP4Recorder.h"

namespace video {

void RecorderPump::Update() {
    MP4Recorder::PollAll();
}

void RecorderPump::Ensure() {
    static engine::Ref<RecorderPump> pump;
    if (pump)
        return;
    engine::GameObject* go = engine::GameObject::Create("RecorderPump");
    engine::Object::DontDestroyOnLoad(go);
    pump = go->AddComponent<RecorderPump>();
}

}  // namespace video
