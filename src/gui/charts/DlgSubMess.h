#pragma once

#include <QWidget>

#include "charts/ChartReadouts.h"
#include "charts/DisplayItem.h"
#include "controls/CResizeLayout.h"

class QLineEdit;
class QSlider;
class CorvanePrompts;

// The readout bar below every chart: the cursor (游标) and the static
// marker (静标) positions, the marker's value and judgement text, and the
// display-ratio slider (显示比例, 1..10). The value field is editable in
// the data charts only.
class DlgSubMess : public QWidget {
    Q_OBJECT
public:
    DlgSubMess(CorvanePrompts& prompts, QWidget* parent = nullptr);

    void SetMode(corvane::DisplayItem mode);
    // Shows readouts and the ratio; never reported back as a change.
    void Refresh(const corvane::Readouts& readouts, int ratio);

    QLineEdit* cursorXEdit() const { return cursorX_; }
    QLineEdit* cursorYEdit() const { return cursorY_; }
    QLineEdit* markerXEdit() const { return markerX_; }
    QLineEdit* markerYEdit() const { return markerY_; }
    QLineEdit* valueEdit() const { return value_; }
    QLineEdit* judgementEdit() const { return judgement_; }
    QSlider* slider() const { return slider_; }

signals:
    // The slider moved to a new ratio (while it is dragged in the data
    // charts and the contour map, on release in the spectra).
    void RatioChanged(int ratio);
    // The value field lost the focus holding a valid whole number.
    void ValueEdited(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSliderMoved();
    void OnValueFinished();

    CorvanePrompts& prompts_;
    corvane::DisplayItem mode_ = corvane::DisplayItem::DataIcons;
    CResizeLayout layout_;
    QLineEdit* cursorX_;
    QLineEdit* cursorY_;
    QLineEdit* markerX_;
    QLineEdit* markerY_;
    QLineEdit* value_;
    QLineEdit* judgement_;
    QSlider* slider_;
    int reported_ = 1;
    bool refreshing_ = false;
};
