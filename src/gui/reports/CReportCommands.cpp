#include "reports/CReportCommands.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AppTexts.h"
#include "document/CCorvaneDoc.h"
#include "render/FrequencyPlotPainter.h"
#include "reports/CSetReportDlg.h"
#include "reports/DocumentOpener.h"
#include "reports/ExcelReportFile.h"
#include "reports/ExcelReportScript.h"
#include "reports/WordReportFile.h"

CReportCommands::CReportCommands(CCorvaneDoc& doc, QWidget* window, DocumentOpener& opener)
    : doc_(doc),
      window_(window),
      opener_(&opener),
      runDialog_([](CSetReportDlg& dialog) { return dialog.exec() == QDialog::Accepted; }),
      job_(doc) {
    connect(&job_, &CBackgroundJob::Failed, this,
            [this](const QString& reason) { Fail(failedText_, reason); });
    connect(&job_, &CBackgroundJob::Finished, this, [this] {
        if (progress_) {
            progress_->close();
            progress_->deleteLater();
        }
    });
}

CReportCommands::~CReportCommands() = default;

corvane::ReportDate CReportCommands::Today() const {
    const QDate d = today_.isValid() ? today_ : QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

QString CReportCommands::DefaultPath(const char* suffix) const {
    QString name = QString::fromStdString(doc_.project().header.member.memberName.Utf8());
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    const QString dir =
        doc_.PathName().isEmpty() ? QDir::homePath() : QFileInfo(doc_.PathName()).absolutePath();
    return QDir(dir).filePath(name + QString::fromUtf8(suffix));
}

void CReportCommands::OnWordReport() {
    if (!doc_.HasZones() || doc_.busy()) {
        return;
    }
    CSetReportDlg dialog(doc_.prompts(), window_);
    if (!runDialog_(dialog)) {
        return;
    }
    std::string reason;
    const std::filesystem::path templatePath = corvane::FindReportTemplate(&reason);
    if (templatePath.empty()) {
        Fail(corvane::kCreateWordFailedText, QString::fromStdString(reason));
        return;
    }
    const QString path = doc_.prompts().SaveFileName(
        QStringLiteral("生成Word报告"), DefaultPath("检测报告.docx"),
        QStringLiteral("Word 文档 (*.docx)"), QStringLiteral("docx"), true);
    if (path.isEmpty()) {
        return;
    }
    ShowProgressWindow();
    Run(
        [templatePath, output = std::filesystem::path(QFile::encodeName(path).toStdString()),
         project = doc_.project(), settings = dialog.Settings(),
         today = Today()](corvane::ProgressSink& sink) {
            return corvane::WriteWordReport(templatePath, output, project, settings, today, &sink,
                                            render::FrequencyReportPictures());
        },
        path, corvane::kCreateWordFailedText);
}

void CReportCommands::OnExcelReport() {
    if (!doc_.HasZones() || doc_.busy()) {
        return;
    }
    if (!corvane::HasTickedZone(doc_.project())) {
        doc_.prompts().Message(QString::fromUtf8(corvane::kNoZoneSelectedText),
                               CorvanePrompts::Icon::Warning);
        return;
    }
    const QString path = doc_.prompts().SaveFileName(
        QStringLiteral("生成Excel报表"), DefaultPath("数据.xlsx"),
        QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx"), true);
    if (path.isEmpty()) {
        return;
    }
    Run(
        [output = std::filesystem::path(QFile::encodeName(path).toStdString()),
         project = doc_.project(), today = Today()](corvane::ProgressSink& sink) {
            return corvane::WriteExcelReport(output, project, today, &sink);
        },
        path, corvane::kCreateExcelFailedText);
}

void CReportCommands::Run(Work work, const QString& path, const char* failedText) {
    const bool started = job_.Start<corvane::ReportOutcome>(
        [work = std::move(work)](
            corvane::ProgressSink& sink) -> std::optional<corvane::ReportOutcome> {
            corvane::ReportOutcome outcome = work(sink);
            if (outcome.status == corvane::ReportOutcome::Status::Cancelled) {
                return std::nullopt;
            }
            return outcome;
        },
        [this, path, failedText](corvane::ReportOutcome& outcome) {
            if (outcome.status == corvane::ReportOutcome::Status::Written) {
                opener_->Open(path);
            } else {
                Fail(failedText, QString::fromStdString(outcome.error));
            }
        });
    if (started) {
        failedText_ = failedText;
    }
}

void CReportCommands::Fail(const char* failedText, const QString& reason) {
    if (progress_) {
        progress_->hide();
    }
    doc_.prompts().Message(QString::fromUtf8(failedText) + QLatin1Char('\n') + reason,
                           CorvanePrompts::Icon::Warning);
}

void CReportCommands::ShowProgressWindow() {
    progress_ = new QDialog(window_, Qt::Dialog | Qt::WindowStaysOnTopHint |
                                         Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    progress_->setWindowTitle(AppTexts::AppTitle());
    progress_->setModal(false);
    auto* layout = new QVBoxLayout(progress_);
    layout->addWidget(new QLabel(QStringLiteral("正在创建Word报告，请稍候...")));
    progress_->show();
}
