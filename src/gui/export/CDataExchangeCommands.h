#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "document/CBackgroundJob.h"
#include "export/CFrequencyDialog.h"

class CCorvaneDoc;
class QDialog;
class QWidget;

// The commands that carry zone data to and from other programs:
// "频率分布图" (a window beside the charts), "导出CSV..." (the points of the
// ticked zones), "导入CSV..." (a file of points as new zones, through a
// preview) and "导出到GIS..." (the current zone's raster and isolines in
// metres, computed on a worker).
//
// Threads: everything here runs on the GUI thread except the GIS export's
// work, which touches only its own copies of the zone and header.
class CDataExchangeCommands : public QObject {
    Q_OBJECT
public:
    // Runs a modal dialog; true when it was accepted. Tests fill the dialog in.
    using DialogRunner = std::function<bool(QDialog&)>;

    CDataExchangeCommands(CCorvaneDoc& doc, QWidget* window);
    ~CDataExchangeCommands() override;

    void OnFrequencyPlot();
    void OnExportCsv();
    void OnImportCsv();
    void OnExportGis();

    void SetDialogRunner(DialogRunner run) { runDialog_ = std::move(run); }
    CFrequencyDialog* frequencyDialog() const { return frequency_; }
    CBackgroundJob& job() { return job_; }

private:
    QString DefaultPath(const QString& name) const;

    CCorvaneDoc& doc_;
    QWidget* window_;
    DialogRunner runDialog_;
    QPointer<CFrequencyDialog> frequency_;
    CBackgroundJob job_;
};
