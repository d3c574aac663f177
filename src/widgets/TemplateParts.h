#pragma once
// Small parts the screen templates are built from: placed and stretched rects, rounded fills, icons from "ui/",
// texts that follow the current language, and smart buttons that click.
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/Theme.h"
#include "widgets/SmartButton.h"

namespace graphics {
class Sprite;
}
namespace ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class TextBase;
}  // namespace ui

namespace widgets {

inline constexpr const char* kClickSound = "UIClick";

// The picture "ui/<name>", or null when there is none.
graphics::Sprite* Icon(const std::string& name);

// An empty rect ("name") of a size at a position from its anchor.
ui::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                        engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f});
// An empty rect that fills its parent less an inset on every side.
ui::RectTransform* Stretch(const std::string& name, engine::Transform* parent, float inset = 0);
// Gives a rect a picture of one colour with rounded corners.
ui::Image* Fill(ui::RectTransform* rect, engine::Color color, float radius);
// A dimmed backdrop over the whole parent that catches every tap ("PNL_Blocker") and a centred dialog
// ("PNL_Dialog", 1200 x 700) with the icon "ui/<icon>" at its top ("IMG_Icon") and a text under it
// ("TXT_Description"), which `text` receives. Returns the dialog.
ui::RectTransform* Dialog(engine::Transform* parent, const std::string& icon, ui::TextBase*& text);
// A scroll view over the whole parent ("PNL_ScrollRect", its viewport "PNL_ViewportContainer") that the screen
// moves page by page itself: it does not follow drags, so that a swipe flips a page and taps nothing.
ui::ScrollRect* PageScroller(engine::Transform* parent);

// Keeps a text showing a term in the current language, following every change (through localization::Localize);
// returns the text.
ui::TextBase* Localized(ui::TextBase* text, const std::string& term);
// A term's text in the current language, or the term itself when it has none.
std::string English(const std::string& term);
// A label showing a term's text that follows the current language.
ui::TextBase* Text(const std::string& name, engine::Transform* parent, const std::string& term,
                   engine::Vector2 position, engine::Vector2 size, float fontSize = ui::Theme::kBodySize,
                   engine::Color color = ui::Theme::kInk);

// Replaces the plain button the toolkit builds with a smart button on the same picture that plays the click.
SmartButton* MakeSmart(ui::Button* plain);
// A big rounded smart button with an icon and, for a term, a label that follows the current language.
SmartButton* Button(const std::string& name, engine::Transform* parent, const std::string& term, graphics::Sprite* icon,
                    engine::Vector2 position, engine::Vector2 size = {ui::Theme::kButtonSize, ui::Theme::kButtonSize},
                    engine::Color color = ui::Theme::kPrimary, engine::Vector2 anchor = {0.5f, 0.5f});
}  // namespace widgets
