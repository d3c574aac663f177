#pragma once
// A screen-space canvas at the reference resolution (one canvas unit is one pixel), an event system, and
// helpers to make rects and feed touches.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::SetScreenSize({2048, 1536});
        canvasObject = engine::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvasObject->AddComponent<ui::CanvasScaler>();
        canvas = canvasObject->AddComponent<ui::Canvas>();
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }

    ui::RectTransform* canvasRect() const { return static_cast<ui::RectTransform*>(canvasObject->transform()); }

    // A rect anchored at `anchor` (both anchors) of its parent, with pivot at its centre.
    static ui::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 anchoredPosition, engine::Vector2 size,
                                       engine::Vector2 anchor = {0.5f, 0.5f}) {
        auto* go = engine::GameObject::CreateWith<ui::RectTransform>(name, parent);
        auto* rt = static_cast<ui::RectTransform*>(go->transform());
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    // The same with an image on it (a raycast target).
    static ui::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 anchoredPosition,
                                engine::Vector2 size) {
        return MakeRect(name, parent, anchoredPosition, size)->gameObject()->AddComponent<ui::Image>();
    }

    // Runs one frame with one finger in the given phase at a screen point.
    void Touch(engine::Vector2 position, engine::TouchPhase phase, int finger = 0) {
        engine::Input::Frame f;
        f.touches.push_back({finger, position, {}, phase});
        engine::Input::SetFrame(f);
        Frame();
    }
    void NoInput() {
        engine::Input::SetFrame({});
        Frame();
    }
    void Tap(engine::Vector2 position) {
        Touch(position, engine::TouchPhase::Began);
        Touch(position, engine::TouchPhase::Ended);
        NoInput();
    }
    // Canvas centre is screen (1024, 768).
    static engine::Vector2 Screen(engine::Vector2 canvasPoint) { return {1024 + canvasPoint.x, 768 + canvasPoint.y}; }

    engine::GameObject* canvasObject = nullptr;
    ui::Canvas* canvas = nullptr;
    ui::EventSystem* eventSystem = nullptr;
};
