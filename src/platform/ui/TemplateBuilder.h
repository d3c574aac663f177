#pragma once
// Short helpers that build the parts screens are made of, named as screen code finds them ("PNL_", "IMG_",
// "BTN_", "TXT_", "TOGGLE_", "MASK_"; a name that already carries its prefix keeps it) and styled by the
// theme. Sizes and positions are in reference units; positions are anchored positions at the given anchor.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/Theme.h"

namespace ui {

class Button;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class TextBase;
class Toggle;

class TemplateBuilder {
public:
    // A screen root: a full-screen canvas at the reference resolution with a canvas group, on a sorting layer.
    static engine::GameObject* Screen(const std::string& name, const std::string& sortingLayer = "Main",
                                      engine::Transform* parent = nullptr);
    // A rounded panel; `stretch` fills the parent (inset by `size` on each side) instead of sizing it.
    static RectTransform* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                engine::Vector2 size, engine::Color color = Theme::kPanel,
                                engine::Vector2 anchor = {0.5f, 0.5f});
    static RectTransform* StretchPanel(const std::string& name, engine::Transform* parent, float inset = 0,
                                       engine::Color color = Theme::kPanel);
    static Image* MakeImage(const std::string& name, engine::Transform* parent, graphics::Sprite* sprite,
                            engine::Vector2 position, engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f});
    // A text in the comic font; `plainText` picks the plain path (Asian fallback font).
    static TextBase* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                           engine::Vector2 position, engine::Vector2 size, float fontSize = Theme::kBodySize,
                           engine::Color color = Theme::kInk, bool plainText = false,
                           engine::Vector2 anchor = {0.5f, 0.5f});
    // A rounded button with an icon ("IMG_Icon") and, when `label` is not empty, a label ("TXT_Label") under it.
    // It is never smaller than Theme::kMinButtonSize on either side.
    static Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                              graphics::Sprite* icon, engine::Vector2 position,
                              engine::Vector2 size = {Theme::kButtonSize, Theme::kButtonSize},
                              engine::Color color = Theme::kPrimary, engine::Vector2 anchor = {0.5f, 0.5f});
    // A switch: a track ("IMG_Background") with a knob ("IMG_Check") shown while on.
    static Toggle* MakeToggle(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              bool isOn = false, engine::Vector2 anchor = {0.5f, 0.5f});
    // A horizontal slider with a fill ("IMG_Fill") and a handle ("IMG_Handle").
    static Slider* MakeSlider(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              engine::Vector2 size, float minValue = 0, float maxValue = 1,
                              engine::Vector2 anchor = {0.5f, 0.5f});
    // A scroll view ("PNL_") with a clipping viewport ("MASK_Viewport") and a content ("PNL_Content") that
    // lays out its items in a row or a column and grows with them.
    static ScrollRect* ScrollList(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                  engine::Vector2 size, bool vertical = true, engine::Vector2 anchor = {0.5f, 0.5f});

    // `name` with `prefix` in front unless it already starts with it.
    static std::string Prefixed(const std::string& prefix, const std::string& name);
};

}  // namespace ui
