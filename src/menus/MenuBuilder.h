#pragma once
// The theme's builders for the menu screens: screen and popup frames with the standard transition, smart buttons
// with an icon and a short label under it, and localised texts, all in the colours and sizes of ui::Theme.
// Positions and sizes are reference units of the 2048 x 1536 canvas.
#include <string>

#include "menus/LocalizedText.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Theme.h"
#include "widgets/SmartButton.h"

class MenuBuilder {
public:
    static constexpr const char* kClickSound = "UIClick";

    // A full screen on the main layer: the sunburst background and a "PNL_Content" that grows in when shown.
    static engine::GameObject* FullScreen(const std::string& aName, ui::RectTransform*& aContent);
    // A popup: a dimmed backdrop ("PNL_Dim") that catches taps and a cream window ("PNL_Window") of that size.
    static engine::GameObject* Popup(const std::string& aName, engine::Vector2 aSize, ui::RectTransform*& aWindow);

    // A smart button ("BTN_" + name) that clicks with the interface sound: its icon fills the button, and a label
    // (when a term is given) sits under the icon.
    static SmartButton* Button(const std::string& aName, engine::Transform* aParent, const std::string& aTerm,
                               const std::string& aIcon, engine::Vector2 aPosition, engine::Vector2 aSize,
                               engine::Color aColor = ui::Theme::kPrimary, engine::Vector2 aAnchor = {0.5f, 0.5f});
    // A round button with an icon alone (back, close, arrows).
    static SmartButton* IconButton(const std::string& aName, engine::Transform* aParent, const std::string& aIcon,
                                   engine::Vector2 aPosition, float aSide = ui::Theme::kButtonSize,
                                   engine::Color aColor = ui::Theme::kSecondary,
                                   engine::Vector2 aAnchor = {0.5f, 0.5f});
    // A text ("TXT_" + name) in the comic font that shrinks to fit its box; an empty term leaves it to code.
    static LocalizedText* Text(const std::string& aName, engine::Transform* aParent, const std::string& aTerm,
                               engine::Vector2 aPosition, engine::Vector2 aSize, float aFontSize = ui::Theme::kBodySize,
                               engine::Color aColor = ui::Theme::kInk, engine::Vector2 aAnchor = {0.5f, 0.5f});
    // The title of a full screen ("TXT_Title") on a cream banner at the top.
    static LocalizedText* Title(engine::Transform* aParent, const std::string& aTerm);
    // The back button of a full screen, top left ("BTN_Back").
    static SmartButton* BackButton(engine::Transform* aParent);

    // A picture of content/ui by name ("icon-story"); none when it is missing.
    static graphics::Sprite* Sprite(const std::string& aName);
};
