#include "charts/dialogs/CDlgInterpol.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgInterpol::CDlgInterpol(int method, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("插值方式设置"));
    idw_ = new QRadioButton(QStringLiteral("距离加权反比插值法"), this);
    idw_->setObjectName(QStringLiteral("1052"));
    kriging_ = new QRadioButton(QStringLiteral("克里金插值法"), this);
    kriging_->setObjectName(QStringLiteral("1053"));
    (method == 1 ? kriging_ : idw_)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(idw_);
    layout->addWidget(kriging_);
    layout->addWidget(buttons);
}

int CDlgInterpol::method() const {
    return kriging_->isChecked() ? 1 : 0;
}
