#pragma once

#include <QDialog>
#include <array>

#include "charts/DisplayItemSettings.h"

class QCheckBox;

// "显示项设置": one check box per display item.
class DlgSetDisp : public QDialog {
    Q_OBJECT
public:
    explicit DlgSetDisp(const corvane::DisplayItemSet& items, QWidget* parent = nullptr);

    // The ticks as display-item flags (1 shown, 0 hidden).
    std::array<std::int32_t, corvane::kDisplayItemCount> Flags() const;
    QCheckBox* checkBox(corvane::DisplayItem item) const {
        return boxes_[static_cast<std::size_t>(corvane::ItemIndex(item))];
    }

private:
    std::array<QCheckBox*, corvane::kDisplayItemCount> boxes_{};
};
