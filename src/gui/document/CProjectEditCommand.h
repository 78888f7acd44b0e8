#pragma once

#include <QUndoCommand>

#include "document/ProjectSnapshot.h"

class CCorvaneDoc;

// One undoable step: the changed part of the project before and after the
// edit. Pushing it does nothing more (the edit has been made already); undo
// puts the part back as it was, redo as the edit left it.
class CProjectEditCommand : public QUndoCommand {
public:
    CProjectEditCommand(CCorvaneDoc& doc, const QString& text, corvane::ProjectSnapshot before,
                        corvane::ProjectSnapshot after);

    void undo() override;
    void redo() override;

private:
    CCorvaneDoc& doc_;
    corvane::ProjectSnapshot before_;
    corvane::ProjectSnapshot after_;
    bool pushed_ = false;
};
