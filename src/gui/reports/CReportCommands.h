#pragma once

#include <QDate>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

#include "document/CBackgroundJob.h"
#include "reports/ReportOutcome.h"
#include "reports/ReportSettings.h"

class CCorvaneDoc;
class CSetReportDlg;
class DocumentOpener;
class QWidget;

// The commands "生成Word报告" and "生成Excel报表" (the frame has committed the
// zone list's ticks before they run): each asks for a file name, builds the
// report of the ticked zones on a worker (the document busy, the progress in
// the status bar, Esc cancels), writes the file atomically and opens it in
// the desktop's application. The Word report first asks for the report
// settings and shows a progress window while it is built.
//
// Threads: everything here runs on the GUI thread except the work the job
// runs, which touches only its own copy of the project and settings.
class CReportCommands : public QObject {
    Q_OBJECT
public:
    using DialogRunner = std::function<bool(CSetReportDlg&)>;

    CReportCommands(CCorvaneDoc& doc, QWidget* window, DocumentOpener& opener);
    ~CReportCommands() override;

    void OnWordReport();
    void OnExcelReport();

    // How the settings dialog is answered: modally in the program; tests
    // fill it in and accept or reject it.
    void SetDialogRunner(DialogRunner run) { runDialog_ = std::move(run); }
    void SetOpener(DocumentOpener& opener) { opener_ = &opener; }
    // The date the reports carry as today (the clock's, unless set).
    void SetToday(QDate today) { today_ = today; }

    CBackgroundJob& job() { return job_; }
    // The window "正在创建Word报告，请稍候..." while a Word report is built.
    QDialog* progressWindow() const { return progress_; }

private:
    using Work = std::function<corvane::ReportOutcome(corvane::ProgressSink&)>;
    corvane::ReportDate Today() const;
    QString DefaultPath(const char* suffix) const;
    void Run(Work work, const QString& path, const char* failedText);
    void Fail(const char* failedText, const QString& reason);
    void ShowProgressWindow();

    CCorvaneDoc& doc_;
    QWidget* window_;
    DocumentOpener* opener_;
    DialogRunner runDialog_;
    QDate today_;
    CBackgroundJob job_;
    QPointer<QDialog> progress_;
    // The message of the command running, for a job that ends in an exception.
    const char* failedText_ = "";
};
