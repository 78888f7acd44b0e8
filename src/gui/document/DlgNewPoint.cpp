#include "document/DlgNewPoint.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "controls/IntegerField.h"

DlgNewPoint::DlgNewPoint(const PointDialogData& data, CorvanePrompts& prompts, QWidget* parent)
    : QDialog(parent), data_(data), prompts_(prompts) {
    setWindowTitle(QStringLiteral("测点信息"));
    potential_ = new QLineEdit(QString::number(data.potential), this);
    x_ = new QLineEdit(QString::number(data.x), this);
    y_ = new QLineEdit(QString::number(data.y), this);
    xSpin_ = new QSpinBox(this);
    ySpin_ = new QSpinBox(this);
    SetUpSpin(xSpin_, data.x, data.spacingX, data.positionEditable);
    SetUpSpin(ySpin_, data.y, data.spacingY, data.positionEditable);
    // Editing a point changes its value only: the position is shown, not asked.
    x_->setReadOnly(!data.positionEditable);
    y_->setReadOnly(!data.positionEditable);
    // The value is what the user types first: it replaces the shown one.
    potential_->setFocus();
    potential_->selectAll();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("电位值"), this), 0, 0);
    grid->addWidget(potential_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("mV"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("X向位置"), this), 1, 0);
    grid->addWidget(x_, 1, 1);
    grid->addWidget(xSpin_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y向位置"), this), 2, 0);
    grid->addWidget(y_, 2, 1);
    grid->addWidget(ySpin_, 2, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgNewPoint::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgNewPoint::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // A spin position p stands for p spacings; the edit shows the position at once.
    connect(xSpin_, &QSpinBox::valueChanged, this,
            [this](int p) { x_->setText(QString::number(p * data_.spacingX)); });
    connect(ySpin_, &QSpinBox::valueChanged, this,
            [this](int p) { y_->setText(QString::number(p * data_.spacingY)); });
}

void DlgNewPoint::SetUpSpin(QSpinBox* spin, int value, int spacing, bool enabled) {
    // Only the arrows matter: the position is typed in the edit beside it.
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(spin->sizeHint().height());
    spin->setRange(0, kPositionMax);
    if (spacing != 0) {
        const int from = value / spacing;
        const int to = kPositionMax / spacing;
        spin->setRange(std::min(from, to), std::max(from, to));
        spin->setValue(from);
    } else {
        spin->setValue(value);
    }
    spin->setEnabled(enabled);
}

void DlgNewPoint::accept() {
    PointDialogData next = data_;
    if (!ReadIntegerField(potential_, kPotentialMin, kPotentialMax, next.potential, prompts_)) {
        return;
    }
    // A stored position out of the typed range (from a file) does not stop
    // an edit of the value.
    if (data_.positionEditable && (!ReadIntegerField(x_, 0, kPositionMax, next.x, prompts_) ||
                                   !ReadIntegerField(y_, 0, kPositionMax, next.y, prompts_))) {
        return;
    }
    data_ = next;
    QDialog::accept();
}
