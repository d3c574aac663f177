#pragma once
// Puts undone and redone values into the comic and shows them wherever the comic is shown: the panel editor when
// it is open on the panel (its stickers and bubbles are there then), else the panel's view in the comic, the
// cover, the narration bubbles, and the edit-comic screen's counter and Done button.
#include <memory>

#include "comic/ComicPanelData.h"
#include "editing/ComicFields.h"

class ComicPanel;
class ScreenEditPanel;

class EditViews {
public:
    // Puts the fields into the comic (a panel's own into `panel`) and shows them.
    static void Apply(const std::shared_ptr<ComicPanelData>& panel, const ComicFields& fields);
    // Shows the record's photo (after it was put back or taken away) in its view and the panel editor.
    static void ShowPhoto(const ComicPanelData* panel);
    // After pages came or went: the edit-comic screen shows the comic as it is now.
    static void ShowPages();

    // The panel view that shows the record in the comic view, or nullptr.
    static ComicPanel* ViewOf(const ComicPanelData* record);
    // The panel editor while it is open on the record, or nullptr.
    static ScreenEditPanel* EditorOn(const ComicPanelData* record);
};
