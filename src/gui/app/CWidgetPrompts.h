#pragma once

#include <QPointer>
#include <QWidget>

#include "document/CorvanePrompts.h"

// The desktop's answers to the document's questions: message boxes with the
// program's title as caption, file dialogs and the editing dialogs.
class CWidgetPrompts : public CorvanePrompts {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }

    Answer Ask(const QString& text, Buttons buttons) override;
    void Message(const QString& text, Icon icon) override;
    void CaptionedMessage(const QString& caption, const QString& text, Icon icon) override;
    QString OpenFileName(const QString& caption, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& defaultName, const QString& filter,
                         const QString& defaultSuffix, bool confirmOverwrite) override;
    bool RunPointDialog(PointDialogData& data) override;
    bool RunMemberDialog(corvane::MemberInfo& member) override;
    bool RunCriteriaDialog(CriteriaDialogData& data) override;

private:
    QPointer<QWidget> parent_;
};
