#pragma once
// The cover of a comic: the frame in the comic's main colour, the subtitle frame in its secondary colour and the
// title, shown in the rich text or, for languages that need the Asian font, in the plain text.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"

class ComicCover : public engine::Behaviour {
public:
    engine::Ref<ui::Image> coverFrame;
    engine::Ref<ui::Image> coverSubtitleFrame;
    engine::Ref<ui::TextBase> coverText;
    engine::Ref<ui::TextBase> coverAsianText;

    // Shows `title` in both title texts, as it stands (no localisation changes it afterwards).
    void ShowTitle(const std::string& title);

    void Awake() override;
    void LateUpdate() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    engine::Color mShownFrameColor{-1, -1, -1, -1};
};
