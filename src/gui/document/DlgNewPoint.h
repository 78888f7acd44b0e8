#pragma once

#include <QDialog>

#include "document/CorvanePrompts.h"

class QLineEdit;
class QSpinBox;

// "测点信息": a point's potential and position. The two spin buttons step the
// position by the zone's spacing.
class DlgNewPoint : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPotentialMin = -1000;
    static constexpr int kPotentialMax = 1000;
    static constexpr int kPositionMax = 9000;

    DlgNewPoint(const PointDialogData& data, CorvanePrompts& prompts, QWidget* parent = nullptr);

    // The values as accepted (the entered ones once OK succeeded).
    const PointDialogData& Data() const { return data_; }

    QLineEdit* potentialEdit() const { return potential_; }
    QLineEdit* xEdit() const { return x_; }
    QLineEdit* yEdit() const { return y_; }
    QSpinBox* xSpin() const { return xSpin_; }
    QSpinBox* ySpin() const { return ySpin_; }

    void accept() override;

private:
    static void SetUpSpin(QSpinBox* spin, int value, int spacing, bool enabled);

    PointDialogData data_;
    CorvanePrompts& prompts_;
    QLineEdit* potential_;
    QLineEdit* x_;
    QLineEdit* y_;
    QSpinBox* xSpin_;
    QSpinBox* ySpin_;
};
