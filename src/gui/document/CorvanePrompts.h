#pragma once

#include <QString>
#include <array>

#include "document/CorrosionCriteria.h"
#include "document/ReferenceElectrode.h"

namespace corvane {
struct MemberInfo;
}

// What the criteria dialog shows and returns: both judgement scales and the
// project's reference electrode.
struct CriteriaDialogData {
    std::array<corvane::CorrosionCriteria, 2> criteria;
    corvane::ReferenceElectrode electrode = corvane::ReferenceElectrode::CopperSulphate;
};

// What the point dialog shows and returns.
struct PointDialogData {
    int potential = 0;
    int x = 0;
    int y = 0;
    int spacingX = 20;
    int spacingY = 20;
    bool positionEditable = true;
};

// How the document asks and tells the user. The desktop answers with message
// boxes and dialogs (CWidgetPrompts); the tests answer from a script. Keeping
// it an interface lets the document live without any widget.
class CorvanePrompts {
public:
    enum class Answer { Yes, No, Cancel };
    enum class Buttons { YesNo, YesNoCancel };
    enum class Icon { Information, Warning, Question, Error };

    virtual ~CorvanePrompts() = default;

    virtual Answer Ask(const QString& text, Buttons buttons) = 0;
    virtual void Message(const QString& text, Icon icon) = 0;
    // A message under a caption of its own instead of the program's title
    // (the instrument's device errors, the serial line's system errors).
    virtual void CaptionedMessage(const QString& caption, const QString& text, Icon icon) = 0;

    // File dialogs; an empty result means the user cancelled. `filter` is in
    // Qt's form ("name (*.ext);;...").
    virtual QString OpenFileName(const QString& caption, const QString& filter) = 0;
    // `confirmOverwrite`: the dialog asks itself before a file is replaced.
    virtual QString SaveFileName(const QString& caption, const QString& defaultName,
                                 const QString& filter, const QString& defaultSuffix,
                                 bool confirmOverwrite) = 0;

    // The modal editing dialogs; false means Cancel and leaves the data alone.
    virtual bool RunPointDialog(PointDialogData& data) = 0;
    virtual bool RunMemberDialog(corvane::MemberInfo& member) = 0;
    virtual bool RunCriteriaDialog(CriteriaDialogData& data) = 0;
};
