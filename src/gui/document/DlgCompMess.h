#pragma once

#include <QDialog>

#include "document/ProjectHeader.h"

class QDateEdit;
class QLineEdit;

// "构件信息": the member's name, description and test date.
class DlgCompMess : public QDialog {
    Q_OBJECT
public:
    explicit DlgCompMess(const corvane::MemberInfo& member, QWidget* parent = nullptr);

    // The member with the dialog's values (texts cut to their fields).
    corvane::MemberInfo Result() const;

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* descEdit() const { return desc_; }
    QDateEdit* dateEdit() const { return date_; }

private:
    corvane::MemberInfo member_;
    QLineEdit* name_;
    QLineEdit* desc_;
    QDateEdit* date_;
};
