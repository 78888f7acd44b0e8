#include "app/CWidgetPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/AppTexts.h"
#include "document/DlgCompMess.h"
#include "document/DlgCriteria.h"
#include "document/DlgNewPoint.h"

CorvanePrompts::Answer CWidgetPrompts::Ask(const QString& text, Buttons buttons) {
    QMessageBox box(QMessageBox::Question, AppTexts::AppTitle(), text, QMessageBox::NoButton,
                    parent_);
    box.addButton(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.addButton(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    if (buttons == Buttons::YesNoCancel) {
        box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

void CWidgetPrompts::Message(const QString& text, Icon icon) {
    CaptionedMessage(AppTexts::AppTitle(), text, icon);
}

void CWidgetPrompts::CaptionedMessage(const QString& caption, const QString& text, Icon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
        case Icon::Information:
            break;
        case Icon::Warning:
            boxIcon = QMessageBox::Warning;
            break;
        case Icon::Question:
            boxIcon = QMessageBox::Question;
            break;
        case Icon::Error:
            boxIcon = QMessageBox::Critical;
            break;
    }
    // A modal dialog open above the main window (the transfer dialog) owns
    // the message, so that it is centred on it and stays in front.
    QWidget* parent = QApplication::activeModalWidget();
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, parent ? parent : parent_.data());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

QString CWidgetPrompts::OpenFileName(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, caption, QString(), filter);
}

QString CWidgetPrompts::SaveFileName(const QString& caption, const QString& defaultName,
                                     const QString& filter, const QString& defaultSuffix,
                                     bool confirmOverwrite) {
    QFileDialog dialog(parent_, caption, defaultName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

bool CWidgetPrompts::RunPointDialog(PointDialogData& data) {
    DlgNewPoint dialog(data, *this, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    data = dialog.Data();
    return true;
}

bool CWidgetPrompts::RunMemberDialog(corvane::MemberInfo& member) {
    DlgCompMess dialog(member, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    member = dialog.Result();
    return true;
}

bool CWidgetPrompts::RunCriteriaDialog(CriteriaDialogData& data) {
    DlgCriteria dialog(data, *this, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    data = dialog.Result();
    return true;
}
