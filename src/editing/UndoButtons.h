#pragma once
// The Undo and Redo controls the editing screens share: the keys (Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo)
// and the greyed look of a button with nothing to undo or redo.
class SmartButton;

class UndoButtons {
public:
    enum class Request { None, Undo, Redo };

    // What the keys pressed this frame ask for.
    static Request KeysPressed();
    // Shows the button usable, or greyed and untappable.
    static void Show(SmartButton* button, bool usable);
};
