#pragma once

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class CCorvaneDoc;

// The result-statistics panel: the current zone's point total, mean, range
// and the class table, one row per class of the project's criteria. Its four columns keep their
// share of the width.
class DlgResult : public QWidget {
    Q_OBJECT
public:
    explicit DlgResult(CCorvaneDoc& doc, QWidget* parent = nullptr);

    // Refills the panel from the current zone; nothing without one.
    void UpdateFromDocument();

    QLabel* pointTotalLabel() const { return total_; }
    QLabel* meanLabel() const { return mean_; }
    QLabel* rangeLabel() const { return range_; }
    // Column 0 level, 1 count, 2 ratio, 3 probability; null for a row the
    // table does not have.
    QLabel* cell(int row, int column) const;
    int rowCount() const { return static_cast<int>(cells_.size()); }

private:
    CCorvaneDoc& doc_;
    QLabel* total_;
    QLabel* mean_;
    QLabel* range_;
    void SetRowCount(int rows);

    class QGridLayout* table_;
    std::vector<std::array<QLabel*, 4>> cells_;
};
