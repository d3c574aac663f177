#pragma once
// The templates of the comic editor's screens and tiles: "SCREEN_EditComic", "SCREEN_EditLayout",
// "POPUP_DeleteLayout", the page tiles "LayoutToggles/<layout>" named by the layout catalogue, and the small
// layout tile "LayoutToggles/Small".
#include "platform/engine/Vector2.h"
#include "widgets/SmartButton.h"

class ContentCatalogues;

class EditingTemplates {
public:
    static constexpr const char* SMALL_LAYOUT_TILE = "LayoutToggles/Small";
    static constexpr engine::Vector2 PAGE_TILE_SIZE{300, 429};
    static constexpr engine::Vector2 SMALL_TILE_SIZE{170, 243};

    static void Register(const ContentCatalogues& catalogues);

    // The big round "BTN_Undo" and "BTN_Redo" buttons, one above the other around `centre` (anchored at `anchor`).
    static void UndoRedo(engine::Transform* parent, engine::Vector2 centre, engine::Vector2 anchor, float side,
                         SmartButton*& undo, SmartButton*& redo);
};
