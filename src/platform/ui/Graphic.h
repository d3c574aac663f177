#pragma once
// Base of everything a canvas draws: a colour, an optional material, and whether raycasts can hit it.
// Enabled graphics are registered so that raycasts can find them without walking the scene.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

namespace graphics {
class Camera;
class Material;
class Painter;
}  // namespace graphics

namespace ui {

class Canvas;
class RectTransform;

class Graphic : public engine::Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Graphic, engine::Behaviour>(&Graphic::m_Color, &Graphic::m_RaycastTarget,
                                                          &Graphic::m_Material);
    }

    engine::Color color() const { return m_Color; }
    virtual void SetColor(engine::Color c) { m_Color = c; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool v) { m_RaycastTarget = v; }
    graphics::Material* material() const;
    void SetMaterial(graphics::Material* m);

    // A runtime tint multiplied into the colour (selectables show their state with it).
    engine::Color tint() const { return mTint; }
    void SetTint(engine::Color c) { mTint = c; }
    engine::Color drawColor() const { return m_Color * mTint; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    // Whether a hit at the screen point is allowed by the masks and groups above this graphic.
    virtual bool Raycast(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const;
    // Draws the graphic in its local coordinates; the painter's transform is already this object's.
    virtual void OnDraw(graphics::Painter& painter) { (void)painter; }

    // Enabled graphics in registration order.
    static std::vector<Graphic*> RegisteredGraphics();
    static size_t registeredCount();

    void OnEnable() override;
    void OnDisable() override;

protected:
    engine::Color m_Color = engine::Color::white();
    bool m_RaycastTarget = true;
    engine::Ref<graphics::Material> m_Material;

private:
    engine::Color mTint = engine::Color::white();
    int mSlot = -1;  // index in the registry while enabled
};

}  // namespace ui
