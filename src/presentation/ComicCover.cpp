/*
 * Shows a comic's title on its cover and keeps its ink legible. Awake picks which of the two title
 * texts is visible, ShowTitle writes the same string into both, and LateUpdate recolours both
 * whenever the subtitle frame's colour changes.
 */
#include "presentation/ComicCover.h"

#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/localization/Localize.h"
#include "presentation/ReadableInk.h"

void ComicCover::Awake() {
    const bool asian =
        QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->asianFontRequired;
    if (coverText)
        coverText->gameObject()->SetActive(!asian);
    if (coverAsianText)
        coverAsianText->gameObject()->SetActive(asian);
}

void ComicCover::ShowTitle(const std::string& title) {
    for (ui::TextBase* text : {coverText.get(), coverAsianText.get()}) {
        if (!text)
            continue;
        if (auto* localize = text->GetComponent<localization::Localize>())
            localize->SetEnabled(false);
        text->SetText(title);
    }
}

// mShownFrameColor starts at -1 in each channel, which no ordinary colour equals, so the first
// frame that finds a subtitle frame sets the ink. After that the early return holds until the
// colour differs.
void ComicCover::LateUpdate() {
    // The title stays readable on whatever secondary colour the comic has.
    if (!coverSubtitleFrame || coverSubtitleFrame->color() == mShownFrameColor)
        return;
    mShownFrameColor = coverSubtitleFrame->color();
    const engine::Color ink = ReadableInk(mShownFrameColor);
    if (coverText)
        coverText->SetColor(ink);
    if (coverAsianText)
        coverAsianText->SetColor(ink);
}

void ComicCover::RemapReferences(engine::ReferenceMap& map) {
    map(coverFrame);
    map(coverSubtitleFrame);
    map(coverText);
    map(coverAsianText);
    engine::Behaviour::RemapReferences(map);
}
