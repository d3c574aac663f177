#include "editing/MultiTouchUIManipulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "screens/ScreenManager.h"

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

struct Shared {
    engine::Ref<MultiTouchUIManipulation> current;
    // The top-most element under each screen point asked about this frame, found by one raycast a point.
    int hitFrame = -1;
    std::vector<std::pair<Vector2, engine::Ref<MultiTouchUIManipulation>>> hits;
};
Shared& S() {
    static Shared s;
    static bool hooked = (engine::World::AddResetHook([] { S() = Shared{}; }), true);
    (void)hooked;
    return s;
}

// The angle between two vectors in degrees, as the arc cosine of their normalised dot product; NaN when
// either has no length.
float AngleBetween(Vector2 a, Vector2 b) {
    // Opposite vectors must come out at exactly 180 degrees (the rotation gate tests for it): the products are
    // summed in double precision and only the final angle is rounded to single precision.
    const double aa = double(a.x) * a.x + double(a.y) * a.y;
    const double bb = double(b.x) * b.x + double(b.y) * b.y;
    const double denominator = std::sqrt(aa * bb);
    if (denominator <= 0)
        return std::numeric_limits<float>::quiet_NaN();
    const double dot = std::clamp((double(a.x) * b.x + double(a.y) * b.y) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(dot)) * 57.29578f;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

const Touch* FindTouch(const std::vector<Touch>& touches, int fingerId) {
    for (const Touch& t : touches) {
        if (t.fingerId == fingerId)
            return &t;
    }
    return nullptr;
}

// The element whose raycast target is the top-most hit at a screen point: the one drawn on top there, which
// is the one the user sees and touches.
MultiTouchUIManipulation* FindTopmostAt(Vector2 screenPoint) {
    for (const ui::RaycastResult& r : ui::GraphicRaycaster::RaycastAll(screenPoint)) {
        if (!r.gameObject)
            continue;
        auto* m = r.gameObject->GetComponentInParent<MultiTouchUIManipulation>();
        if (m && m->isActiveAndEnabled() && m->m_RaycastTarget &&
            r.gameObject->transform()->IsChildOf(m->m_RaycastTarget->transform())) {
            return m;
        }
    }
    return nullptr;
}

// FindTopmostAt, answered once a frame for each point, so that every element sees the same answer.
MultiTouchUIManipulation* TopmostAt(Vector2 screenPoint) {
    Shared& s = S();
    if (s.hitFrame != engine::Time::frameCount()) {
        s.hitFrame = engine::Time::frameCount();
        s.hits.clear();
    }
    for (const auto& [point, element] : s.hits) {
        if (point == screenPoint)
            return element.get();
    }
    MultiTouchUIManipulation* found = FindTopmostAt(screenPoint);
    s.hits.emplace_back(screenPoint, found);
    return found;
}

}  // namespace

MultiTouchUIManipulation* MultiTouchUIManipulation::currentManipulatedUI() {
    return S().current.get();
}

void MultiTouchUIManipulation::Update() {
    TrackFingers();
    MultiTouchUIManipulation* current = S().current.get();
    if (current && current != this)
        return;
    Manipulate();
    if (!m_Finger1)
        ApplyWheel();
}

void MultiTouchUIManipulation::TrackFingers() {
    const std::vector<Touch>& touches = Input::touches();
    for (const Touch& touch : touches) {
        const bool isFirst = m_Finger1 && touch.fingerId == m_Finger1->fingerId;
        const bool isSecond = m_Finger2 && touch.fingerId == m_Finger2->fingerId;
        switch (touch.phase) {
            case TouchPhase::Began:
                if (m_Finger1 && !isFirst) {
                    if (m_Finger2 && !isSecond)
                        break;
                    m_Finger2 = m_PreviousFinger2 = touch;
                    StartSecondFingerPhase();
                } else if (IsTopmostAt(touch.position)) {
                    m_Finger1 = m_PreviousFinger1 = touch;
                    StartFirstFingerPhase();
                }
                break;
            case TouchPhase::Moved:
                if (m_Finger1) {
                    if (isFirst) {
                        m_Finger1 = touch;
                    } else if (!m_Finger2) {
                        m_Finger2 = m_PreviousFinger2 = touch;
                        StartSecondFingerPhase();
                    } else if (isSecond) {
                        m_Finger2 = touch;
                    }
                } else if (IsTopmostAt(touch.position)) {
                    m_Finger1 = m_PreviousFinger1 = touch;
                    StartFirstFingerPhase();
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A cancelled touch (focus lost) ends like a lifted one, or the element would stay held.
                FingerLifted(touch.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // A tracked finger that the host no longer reports has been lifted without an end.
    if (m_Finger2 && !FindTouch(touches, m_Finger2->fingerId))
        FingerLifted(m_Finger2->fingerId);
    if (m_Finger1 && !FindTouch(touches, m_Finger1->fingerId))
        FingerLifted(m_Finger1->fingerId);
}

void MultiTouchUIManipulation::FingerLifted(int fingerId) {
    if (m_Finger1 && fingerId == m_Finger1->fingerId) {
        m_Finger1.reset();
        if (m_Finger2) {
            m_Finger1 = m_PreviousFinger1 = m_Finger2;
            m_Finger2.reset();
            StartFirstFingerPhase();
        }
    } else if (m_Finger2 && fingerId == m_Finger2->fingerId) {
        m_Finger2.reset();
        StartFirstFingerPhase();
    } else {
        return;
    }
    if (!m_Finger1 && !m_Finger2) {
        m_Manipulating = false;
        onManipulationEnd.Invoke(this);
    }
}

void MultiTouchUIManipulation::RecordBeginValues() {
    engine::Transform* t = transform();
    beginManipulationPosition = t->localPosition();
    beginManipulationScale = t->localScale();
    beginManipulationRotation = t->localRotation();
}

void MultiTouchUIManipulation::StartFirstFingerPhase() {
    RecordBeginValues();
    if (m_PreviousFinger1)
        previousLocalPoint = ToLocal(m_PreviousFinger1->position);
    if (!m_Manipulating) {
        m_Manipulating = true;
        onManipulationBegin.Invoke(this);
    }
}

void MultiTouchUIManipulation::StartSecondFingerPhase() {
    StartFirstFingerPhase();
    if (m_PreviousFinger2)
        previousLocalPoint2 = ToLocal(m_PreviousFinger2->position);
    // The rotation gate closes at the start of every two-finger phase.
    m_InitialFingersVector.reset();
}

void MultiTouchUIManipulation::Manipulate() {
    if (!m_Finger1) {
        m_InitialFingersVector.reset();
        if (S().current.get() == this)
            S().current = nullptr;
        return;
    }
    S().current = this;
    ManipulationEventData data;
    const Vector2 c1 = ToLocal(m_Finger1->position);
    const Vector2 p1 = previousLocalPoint;
    const Vector2 begin{beginManipulationPosition.x, beginManipulationPosition.y};
    data.PositionDelta = c1 - p1;
    if (m_Finger2) {
        const Vector2 c2 = ToLocal(m_Finger2->position);
        if (!m_InitialFingersVector) {
            dispatchRotation = false;
            m_InitialFingersVector = c1 - c2;
        }
        const Vector2 b = previousLocalPoint2 - p1;  // the fingers at the start of the phase
        const Vector2 o = c2 - c1;                   // the fingers now
        const float bb = b.sqrMagnitude();
        // Fingers that started on one spot give no reference: the element only follows the first finger.
        if (bb > 1e-6f) {
            const float spread = o.magnitude() / std::sqrt(bb);
            data.RelativeScale = Vector2{1, 1} + Vector2{1, 1} * ((spread - 1.0f) * 0.5f);
            if (dispatchRotation) {
                const float theta = AngleBetween(b, o);
                const float sign = Cross(b.normalized(), o.normalized()) < 0 ? -1.0f : 1.0f;
                if (!std::isnan(theta))
                    data.RotationDelta = {0, 0, sign * theta};
            } else {
                const float a = AngleBetween(*m_InitialFingersVector, o) - 180.0f;
                if (!std::isnan(a) && a != MINIMUM_ANGLE_THRESHOLD)
                    dispatchRotation = true;
            }
            // The element keeps its place relative to the two fingers.
            const Vector2 w = begin - p1;
            const float d = Vector2::Dot(w, b) / bb;
            const float h = (w - b * d).magnitude() / std::sqrt(bb);
            const float side = Cross(w, b) < 0 ? -1.0f : 1.0f;
            const Vector2 r{side * o.y, -side * o.x};
            data.PositionDelta = c1 + o * d + r * h - begin;
        }
    } else {
        m_InitialFingersVector.reset();
        m_LastManipulationLocalPoint = c1;
    }
    ApplyManipulation(data);
    m_PreviousFinger1 = m_Finger1;
    m_PreviousFinger2 = m_Finger2;
}

void MultiTouchUIManipulation::ApplyWheel() {
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel == Vector2{})
        return;
    if (TopmostAt(Input::mousePosition()) != this)
        return;
    // Some systems turn Shift + wheel into a sideways wheel.
    const float notches = wheel.y != 0 ? wheel.y : wheel.x;
    const bool shift = Input::GetKey(engine::KeyCode::LeftShift) || Input::GetKey(engine::KeyCode::RightShift);
    RecordBeginValues();
    ManipulationEventData data;
    if (shift) {
        data.RotationDelta = {0, 0, notches * kWheelRotationStep};
    } else {
        const float factor = std::max(0.1f, 1.0f + notches * kWheelScaleStep);
        data.RelativeScale = {factor, factor};
    }
    ApplyManipulation(data);
}

void MultiTouchUIManipulation::ApplyManipulation(const ManipulationEventData& data) {
    engine::Transform* t = transform();
    t->SetLocalPosition(beginManipulationPosition + Vector3{data.PositionDelta.x, data.PositionDelta.y, 0});
    t->SetLocalScale({std::clamp(beginManipulationScale.x * data.RelativeScale.x, 0.5f, 2.0f),
                      std::clamp(beginManipulationScale.y * data.RelativeScale.y, 0.5f, 2.0f), 0});
    if (std::abs(data.RotationDelta.z) > 0.001f)
        t->SetLocalRotation(beginManipulationRotation + data.RotationDelta.z);
}

bool MultiTouchUIManipulation::IsTopmostAt(Vector2 screenPoint) const {
    return TopmostAt(screenPoint) == this;
}

Vector2 MultiTouchUIManipulation::ToLocal(Vector2 screenPoint) const {
    auto* parent = dynamic_cast<ui::RectTransform*>(transform()->parent());
    if (!parent) {
        const Vector3 p = transform()->parent()
                              ? transform()->parent()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0})
                              : Vector3{screenPoint.x, screenPoint.y, 0};
        return {p.x, p.y};
    }
    const graphics::Camera* camera = ScreenManager::IsInstantiated() ? ScreenManager::Instance()->Camera() : nullptr;
    Vector2 local;
    ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint, camera, local);
    return local;
}

void MultiTouchUIManipulation::ReleaseAll() {
    const bool wasManipulating = m_Manipulating;
    m_Finger1.reset();
    m_Finger2.reset();
    m_PreviousFinger1.reset();
    m_PreviousFinger2.reset();
    m_InitialFingersVector.reset();
    m_Manipulating = false;
    if (S().current.get() == this)
        S().current = nullptr;
    if (wasManipulating)
        onManipulationEnd.Invoke(this);
}

void MultiTouchUIManipulation::OnDisable() {
    // Switched off mid-gesture (the editor closed): let go, so that other elements can be manipulated.
    ReleaseAll();
}

void MultiTouchUIManipulation::OnDestroy() {
    if (S().current.get() == this)
        S().current = nullptr;
}
