#pragma once
// Builds the templates of what a comic view is made of besides pages: the blank comic view, the panel picture,
// the sticker, the three bubbles, the selection frame and the shadow bands.
#include "platform/engine/GameObject.h"
#include "presentation/SpeechElement.h"

class ElementTemplateBuilder {
public:
    static constexpr float STICKER_SIZE = 400;
    static constexpr float BUBBLE_WIDTH = 500;
    static constexpr float BUBBLE_HEIGHT = 400;
    static constexpr float BUBBLE_FONT_SIZE = 72;
    static constexpr float BUBBLE_MIN_FONT_SIZE = 28;
    static constexpr float PAGE_SPACING = 60;

    // Registers every template below under its path (ComicTemplatePaths).
    static void Register();

    // A rectangle with a comic book and the horizontal layout group that lines its pages up.
    static engine::GameObject* BlankComic();
    // A raw image with the panel filter material that covers the picture area at its photo's proportions.
    static engine::GameObject* PanelPicture();
    static engine::GameObject* StickerView();
    static engine::GameObject* Bubble(SpeechElement::Type type);
    static engine::GameObject* Selection();
    static engine::GameObject* Shadow();
};
