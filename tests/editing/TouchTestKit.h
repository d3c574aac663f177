#pragma once
// A full-screen layer on a 2048 x 1536 screen-space canvas (one unit is one pixel; local (0, 0) is screen
// (1024, 768)), elements on it that carry the touch manipulation, and frames of fingers to feed them.
#include <map>
#include <vector>

#include "editing/FingerFrames.h"
#include "editing/MultiTouchUIManipulation.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTest.h"

namespace touchtest {

using engine::TouchPhase;
using engine::Vector2;

// Local point on the layer -> screen point.
inline Vector2 S(Vector2 local) {
    return {1024 + local.x, 768 + local.y};
}

// One frame of fingers: finger id -> local point of the layer; `lift` names the fingers that lift.
struct Fingers {
    std::map<int, Vector2> at;
    std::vector<int> lift = {};
};

class TouchFixture : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        layer = MakeRect("PNL_Layer", canvasObject->transform(), {0, 0}, {2048, 1536});
    }
    void TearDown() override {
        engine::Input::Reset();
        UiTest::TearDown();
    }

    // A 200 x 200 element at a local position of the layer, manipulable, with its image as raycast target.
    MultiTouchUIManipulation* Element(const char* name, Vector2 at) {
        ui::Image* image = MakeImage(name, layer, at, {200, 200});
        auto* m = image->gameObject()->AddComponent<MultiTouchUIManipulation>();
        m->m_RaycastTarget = image;
        m->onManipulationBegin.AddListenerUntargeted([this](MultiTouchUIManipulation*) { ++begins; });
        m->onManipulationEnd.AddListenerUntargeted([this](MultiTouchUIManipulation*) { ++ends; });
        return m;
    }

    // Runs the frame: new fingers begin, known ones move (or rest), lifted ones end, with deltas.
    void Step(const Fingers& f) {
        std::map<int, Vector2> at;
        for (const auto& [id, local] : f.at)
            at[id] = S(local);
        engine::Input::SetFrame(frames.Next(at, f.lift));
        Frame();
    }

    static Vector2 Pos(const MultiTouchUIManipulation* m) {
        const auto p = m->transform()->localPosition();
        return {p.x, p.y};
    }
    static float ScaleX(const MultiTouchUIManipulation* m) { return m->transform()->localScale().x; }
    static float Turn(const MultiTouchUIManipulation* m) { return m->transform()->localRotation(); }

    ui::RectTransform* layer = nullptr;
    FingerFrames frames;
    int begins = 0;
    int ends = 0;
};

}  // namespace touchtest
