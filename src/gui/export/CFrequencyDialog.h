#pragma once

#include <QDialog>

class CCorvaneDoc;
class CFrequencyView;
class QLabel;
class QPushButton;

// "频率分布图": the current zone's relative frequency histogram and its
// cumulative frequency on a normal-probability axis, beside the charts. It
// follows the current zone and its data; its two cursors read the share of
// points at or below them; the picture (with the cursors) is exported as PNG
// or SVG.
class CFrequencyDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kExportWidth = 1000;
    static constexpr int kExportHeight = 750;

    CFrequencyDialog(CCorvaneDoc& doc, QWidget* parent = nullptr);

    CFrequencyView* view() const { return view_; }
    QLabel* readout(int which) const { return readouts_[which]; }
    // Rebuilds the plot from the current zone.
    void Refresh();
    // Asks for a file name and writes the picture; false when cancelled or
    // the file could not be written (the user has been told).
    bool ExportImage();

private:
    void ShowReadouts();

    CCorvaneDoc& doc_;
    CFrequencyView* view_;
    QLabel* readouts_[2];
    QPushButton* export_;
};
