/*
 * Writes changed comic fields into the data and then into whichever live views show that data.
 * Views are matched to a panel record by pointer, so a copy of a record finds nothing. Apply looks
 * up the view and the editor once, handles each field that is set, and hands the whole set to the
 * editor at the end. A missing manager, screen or view is skipped, so data can change with nothing
 * on display.
 */
#include "editing/EditViews.h"

#include "comic/ComicManager.h"
#include "editing/ScreenEditComic.h"
#include "editing/ScreenEditPanel.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPanel.h"
#include "presentation/SpeechElement.h"
#include "screens/ScreenManager.h"

namespace {

ComicManager* Manager() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance() : nullptr;
}

ComicCover* Cover() {
    ComicManager* manager = Manager();
    return manager && manager->comicObject ? manager->comicObject->GetComponentInChildren<ComicCover>(true) : nullptr;
}

// Needs a live manager and does not check for one; Apply guarantees it by returning early when
// there is no comic. The set's colours are also copied into the comic, so data and views agree.
void ShowColors(ComicData& comic) {
    const ComicManager* manager = Manager();
    const ColorSet& set = (*manager->m_ColorMap)[comic.colorSet];
    comic.backgroundColor = set.mainColor;
    comic.subtitleColor = set.secondaryColor;
    if (ComicCover* cover = Cover()) {
        if (cover->coverFrame)
            cover->coverFrame->SetColor(set.mainColor);
        if (cover->coverSubtitleFrame)
            cover->coverSubtitleFrame->SetColor(set.secondaryColor);
    }
    if (!manager->comicObject)
        return;
    for (SpeechElement* bubble : manager->comicObject->GetComponentsInChildren<SpeechElement>(true)) {
        if (bubble->type == SpeechElement::Type::Narration && bubble->bubble)
            bubble->bubble->SetColor(set.secondaryColor);
    }
}

}  // namespace

ComicPanel* EditViews::ViewOf(const ComicPanelData* record) {
    ComicManager* manager = Manager();
    if (!record || !manager || !manager->comicObject)
        return nullptr;
    for (ComicPanel* panel : manager->comicObject->GetComponentsInChildren<ComicPanel>(true)) {
        if (panel->data.get() == record)
            return panel;
    }
    return nullptr;
}

ScreenEditPanel* EditViews::EditorOn(const ComicPanelData* record) {
    if (!record || !ScreenManager::IsInstantiated())
        return nullptr;
    auto* editor = ScreenManager::Instance()->GetScreen<ScreenEditPanel>(EScreen::Popup_EditPanel);
    return editor && editor->comicPanel() && editor->comicPanel()->data.get() == record ? editor : nullptr;
}

void EditViews::Apply(const std::shared_ptr<ComicPanelData>& panel, const ComicFields& fields) {
    ComicManager* manager = Manager();
    ComicData* comic = manager ? manager->currentComic() : nullptr;
    if (!comic)
        return;
    // A null panel gives a null view and editor, so only the comic-wide fields (colours, title,
    // music) take effect.
    ComicPanel* view = ViewOf(panel.get());
    ScreenEditPanel* editor = EditorOn(panel.get());
    if (panel && fields.elements) {
        panel->stickerList = fields.elements->stickers;
        panel->narrationList = fields.elements->bubbles;
        // While the panel editor is open the panel's stickers and bubbles are its own (shown below).
        if (!editor && view)
            view->ShowElements();
    }
    if (panel && fields.sound) {
        panel->soundEffect = *fields.sound;
        if (view)
            view->panelSound = *fields.sound;
    }
    if (panel && fields.filter) {
        panel->filter = *fields.filter;
        if (view) {
            view->SetFilter(*fields.filter);
            view->UpdateForFilter();
        }
    }
    if (fields.colorSet) {
        comic->colorSet = *fields.colorSet;
        ShowColors(*comic);
    }
    // Two optionals are nested: the outer one says whether the title changed, the inner one
    // whether the comic has a name at all.
    if (fields.title) {
        comic->SetStoryName(*fields.title);
        if (ComicCover* cover = Cover())
            cover->ShowTitle(fields.title->value_or(""));
    }
    if (fields.music)
        comic->backgroundMusic = *fields.music;
    // Runs last, when the record and the comic already hold the new values.
    if (editor)
        editor->ShowFields(fields);
}

// View and editor are both refreshed here, while Apply leaves the view's elements alone when the
// editor is open.
void EditViews::ShowPhoto(const ComicPanelData* panel) {
    if (ComicPanel* view = ViewOf(panel))
        view->ShowPhoto();
    if (ScreenEditPanel* editor = EditorOn(panel))
        editor->ShowPhoto();
}

void EditViews::ShowPages() {
    if (!ScreenManager::IsInstantiated())
        return;
    if (auto* screen = ScreenManager::Instance()->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic))
        screen->ShowPagesAgain();
}
