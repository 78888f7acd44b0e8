#pragma once

#include <QObject>
#include <memory>

class CBackgroundJob;
class CCorvaneDoc;
class CMainFrame;

// The main window's printing commands: print setup (a frame command), print
// and print preview (document commands that go to the chart view, which
// prints), and the export of the record sheet as a PDF file.
class CPrintCommands : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; lives as long as `frame`, its parent.
    CPrintCommands(CMainFrame& frame, CCorvaneDoc& doc);
    ~CPrintCommands() override;

    void OnPrintSetup();
    void OnPrint();
    void OnPrintPreview();
    // Asks for a file name, then writes the sheet on a worker.
    void OnExportPdf();
    CBackgroundJob& exportJob() { return *exportJob_; }

private:
    CMainFrame& frame_;
    CCorvaneDoc& doc_;
    std::unique_ptr<CBackgroundJob> exportJob_;
};
