#pragma once

#include <QDialog>

class QRadioButton;

// "插值方式设置": inverse-distance weighting (0) or Kriging (1).
class CDlgInterpol : public QDialog {
    Q_OBJECT
public:
    explicit CDlgInterpol(int method, QWidget* parent = nullptr);

    // 0 or 1, from the radio buttons.
    int method() const;
    QRadioButton* idwButton() const { return idw_; }
    QRadioButton* krigingButton() const { return kriging_; }

private:
    QRadioButton* idw_;
    QRadioButton* kriging_;
};
