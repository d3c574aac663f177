/*
 * Undo and redo apply opposite snapshots to the same panel.
 */
#include "editing/FieldsEdit.h"

#include "editing/EditViews.h"

void FieldsEdit::Undo() {
    EditViews::Apply(panel(), mBefore);
}

void FieldsEdit::Redo() {
    EditViews::Apply(panel(), mAfter);
}
