#include "document/DlgCompMess.h"

#include <QDateEdit>
#include <algorithm>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "controls/GbkLineEdit.h"
#include "document/ZoneEditing.h"

DlgCompMess::DlgCompMess(const corvane::MemberInfo& member, QWidget* parent)
    : QDialog(parent), member_(member) {
    setWindowTitle(QStringLiteral("构件信息"));
    name_ = new GbkLineEdit(GbkLineEdit::kNameFieldBytes, this);
    desc_ = new GbkLineEdit(GbkLineEdit::kNameFieldBytes, this);
    name_->setText(QString::fromStdString(member.memberName.Utf8()));
    desc_->setText(QString::fromStdString(member.memberDesc.Utf8()));
    date_ = new QDateEdit(this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setDateRange(QDate(1971, 1, 1), QDate(2037, 12, 31));
    const corvane::TestDate d = corvane::ClampTestDate(member);
    // A day the month does not have (such as the 31st of April) is shown as
    // the month's last day.
    const QDate first(d.year, d.month, 1);
    date_->setDate(QDate(d.year, d.month, std::min(d.day, first.daysInMonth())));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("构件名称:"), name_);
    form->addRow(QStringLiteral("构件描述:"), desc_);
    form->addRow(QStringLiteral("检测日期:"), date_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

corvane::MemberInfo DlgCompMess::Result() const {
    corvane::MemberInfo m = member_;
    corvane::SetMemberText(m.memberName, name_->text().toStdString());
    corvane::SetMemberText(m.memberDesc, desc_->text().toStdString());
    const QDate date = date_->date();
    m.testYear = date.year();
    m.testMonth = date.month();
    m.testDay = date.day();
    return m;
}
