#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Moves and stretches the controls of a dialog when it is resized: each
// control's left and right edges follow a set share of the width change,
// its top and bottom edges another share of the height change, measured
// from the size the controls were placed for.
class CResizeLayout {
public:
    explicit CResizeLayout(QSize designSize) : design_(designSize) {}

    // `geometry` is the control's place at the design size; shares are in
    // percent.
    void Add(QWidget* control, const QRect& geometry, int leftShare, int rightShare,
             int topShare = 100, int bottomShare = 100);
    void Apply(QSize size) const;

private:
    struct Entry {
        QWidget* control;
        QRect geometry;
        int left, right, top, bottom;
    };
    QSize design_;
    std::vector<Entry> entries_;
};
