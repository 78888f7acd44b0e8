#include "document/CProjectEditCommand.h"

#include "document/CCorvaneDoc.h"

CProjectEditCommand::CProjectEditCommand(CCorvaneDoc& doc, const QString& text,
                                         corvane::ProjectSnapshot before,
                                         corvane::ProjectSnapshot after)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}

void CProjectEditCommand::undo() {
    doc_.RestoreSnapshot(before_);
}

void CProjectEditCommand::redo() {
    // QUndoStack::push calls redo at once; the edit is already in the project.
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    doc_.RestoreSnapshot(after_);
}
