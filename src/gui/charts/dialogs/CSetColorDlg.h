#pragma once

#include <QDialog>
#include <QRect>
#include <array>

// "颜色方案": the eight user colour schemes as swatches, each running from
// its first colour on the left to its last on the right. The swatch under
// the mouse is framed in black; a click selects a scheme, marked with "√".
class CSetColorDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSwatches = 8;

    explicit CSetColorDlg(int selected, QWidget* parent = nullptr);

    int selected() const { return selected_; }
    int hot() const { return hot_; }
    const QRect& swatch(int s) const { return swatches_[static_cast<std::size_t>(s)]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int SwatchAt(const QPoint& p) const;

    int selected_;
    int hot_ = -1;
    std::array<QRect, kSwatches> swatches_;
};
