#pragma once

#include <QFrame>

#include "reports/PrintSettings.h"

// The live miniature of the print-setup dialog: a sample page with the
// header, footer and page number the dialog's current values ask for.
class CPrintMiniature : public QFrame {
    Q_OBJECT
public:
    explicit CPrintMiniature(QWidget* parent = nullptr);

    void SetSettings(const corvane::PrintSettings& settings);
    // The page's rectangle inside the frame (its border included).
    QRect PageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    corvane::PrintSettings settings_;
};
