#include "charts/DlgSetDisp.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using corvane::DisplayItem;

DlgSetDisp::DlgSetDisp(const corvane::DisplayItemSet& items, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("显示项设置"));
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    for (DisplayItem item : corvane::kAllDisplayItems) {
        const int i = corvane::ItemIndex(item);
        auto* box = new QCheckBox(QString::fromUtf8(corvane::ItemCaption(item)), frame);
        box->setObjectName(QString::number(1039 + i));
        box->setChecked(items.Shown(item));
        boxes_[static_cast<std::size_t>(i)] = box;
    }
    // Items 0, 1, 2, 4 and 5 in one column; the contour map beside item 5.
    int row = 0;
    for (DisplayItem item :
         {DisplayItem::DataIcons, DisplayItem::DataArray, DisplayItem::DataSpectrum,
          DisplayItem::ZoneSpectrum, DisplayItem::SimulatedSpectrum}) {
        grid->addWidget(checkBox(item), row++, 0);
    }
    grid->addWidget(checkBox(DisplayItem::ContourMap), row - 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

std::array<std::int32_t, corvane::kDisplayItemCount> DlgSetDisp::Flags() const {
    std::array<std::int32_t, corvane::kDisplayItemCount> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        flags[i] = boxes_[i]->isChecked() ? 1 : 0;
    }
    return flags;
}
