#pragma once

#include <QWidget>
#include <array>

class QLabel;
class CCorvaneDoc;

// The result-statistics panel: the current zone's point total, mean, range
// and the three-class table. Its four columns keep their share of the width.
class DlgResult : public QWidget {
    Q_OBJECT
public:
    explicit DlgResult(CCorvaneDoc& doc, QWidget* parent = nullptr);

    // Refills the panel from the current zone; nothing without one.
    void UpdateFromDocument();

    QLabel* pointTotalLabel() const { return total_; }
    QLabel* meanLabel() const { return mean_; }
    QLabel* rangeLabel() const { return range_; }
    // Row 0..2, column 0 level, 1 count, 2 ratio, 3 probability.
    QLabel* cell(int row, int column) const { return cells_[row][column]; }

private:
    CCorvaneDoc& doc_;
    QLabel* total_;
    QLabel* mean_;
    QLabel* range_;
    std::array<std::array<QLabel*, 4>, 3> cells_{};
};
