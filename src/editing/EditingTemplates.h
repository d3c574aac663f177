#pragma once
// The templates of the comic editor's screens and tiles: "SCREEN_EditComic", "SCREEN_EditLayout",
// "POPUP_DeleteLayout", the page tiles "LayoutToggles/<layout>" named by the layout catalogue, and the small
// layout tile "LayoutToggles/Small".
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "widgets/SmartButton.h"

class ContentCatalogues;

class EditingTemplates {
public:
    static constexpr const char* SMALL_LAYOUT_TILE = "LayoutToggles/Small";
    static constexpr engine::Vector2 PAGE_TILE_SIZE{300, 429};
    static constexpr engine::Vector2 SMALL_TILE_SIZE{170, 243};

    static void Register(const ContentCatalogues& catalogues);

    // A big rounded button with an icon ("ui/icon-<icon>") and a label from a term, that clicks.
    static SmartButton* Button(const std::string& name, engine::Transform* parent, const std::string& term,
                               const std::string& icon, engine::Vector2 position, engine::Vector2 size,
                               engine::Color color, engine::Vector2 anchor);
    // The big round "BTN_Undo" and "BTN_Redo" buttons, one above the other around `centre` (anchored at `anchor`).
    static void UndoRedo(engine::Transform* parent, engine::Vector2 centre, engine::Vector2 anchor, float side,
                         SmartButton*& undo, SmartButton*& redo);
};
