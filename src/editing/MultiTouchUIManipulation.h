#pragma once
// Lets the user drag a sticker or bubble with one finger and move, scale and rotate it with two. Every change
// in the set of tracked fingers starts a new phase with fresh reference values, so the element is always
// transformed from its state at the start of the phase. Only one element app-wide is manipulated at a time,
// and a finger takes the element drawn on top where it lands.
//
// On a desktop the mouse is the first finger (the window host makes it one); the mouse wheel scales the
// top-most element under the pointer and Shift + wheel turns it, through ApplyManipulation as well.
#include <optional>

#include "editing/ManipulationEventData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

class MultiTouchUIManipulation;
using MultiTouchUIManipulationEvent = engine::Event<MultiTouchUIManipulation*>;

class MultiTouchUIManipulation : public engine::Behaviour {
public:
    MultiTouchUIManipulation() = default;
    MultiTouchUIManipulation(const MultiTouchUIManipulation& other) : engine::Behaviour(other) {
        engine::CopyFields(*this, other);
    }
    static constexpr auto Fields() {
        return engine::Fields<MultiTouchUIManipulation, engine::Behaviour>(
            &MultiTouchUIManipulation::m_RaycastTarget, &MultiTouchUIManipulation::onManipulationBegin,
            &MultiTouchUIManipulation::onManipulationEnd);
    }

    static constexpr float MINIMUM_ANGLE_THRESHOLD = 0.0f;
    // Scale factor per wheel notch and degrees per Shift + wheel notch.
    static constexpr float kWheelScaleStep = 0.1f;
    static constexpr float kWheelRotationStep = 10.0f;

    engine::Ref<ui::Graphic> m_RaycastTarget;           // must be under the first finger for a gesture to start
    MultiTouchUIManipulationEvent onManipulationBegin;  // the first finger of a gesture takes hold
    MultiTouchUIManipulationEvent onManipulationEnd;    // the last finger is lifted

    engine::Vector2 LastManipulationLocalPoint() const { return m_LastManipulationLocalPoint; }
    bool Manipulating() const { return m_Manipulating; }
    // The one component that currently applies a manipulation, or nullptr.
    static MultiTouchUIManipulation* currentManipulatedUI();

    // Applies one frame's result to the element, from its state at the start of the phase.
    void ApplyManipulation(const ManipulationEventData& data);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TrackFingers();
    void Manipulate();
    void ApplyWheel();
    // Whether this element's raycast target is the top-most element's target under the point.
    bool IsTopmostAt(engine::Vector2 screenPoint) const;
    engine::Vector2 ToLocal(engine::Vector2 screenPoint) const;
    void RecordBeginValues();
    void StartFirstFingerPhase();
    void StartSecondFingerPhase();
    void FingerLifted(int fingerId);
    void ReleaseAll();

    engine::Vector2 m_LastManipulationLocalPoint;
    bool m_Manipulating = false;
    std::optional<engine::Touch> m_Finger1, m_Finger2;
    std::optional<engine::Touch> m_PreviousFinger1, m_PreviousFinger2;
    std::optional<engine::Vector2> m_InitialFingersVector;
    bool dispatchRotation = false;
    engine::Vector2 previousLocalPoint, previousLocalPoint2;
    engine::Vector3 beginManipulationPosition, beginManipulationScale{1, 1, 1};
    float beginManipulationRotation = 0;  // degrees about z
};
