#include "reports/CPrintCommands.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/EnableRule.h"
#include "document/CBackgroundJob.h"
#include "document/CCorvaneDoc.h"
#include "platform/FileUtil.h"
#include "render/PrintedSheet.h"
#include "reports/CPrintSetupDlg.h"

CPrintCommands::CPrintCommands(CMainFrame& frame, CCorvaneDoc& doc)
    : QObject(&frame), frame_(frame), doc_(doc), exportJob_(std::make_unique<CBackgroundJob>(doc)) {
    frame_.SetCommandHandler(
        cmd::kPrintSetup, [this] { OnPrintSetup(); }, EnableRule::Always);
    frame_.SetCommandHandler(
        cmd::kPrint, [this] { OnPrint(); }, EnableRule::HasZones);
    frame_.SetCommandHandler(
        cmd::kPrintPreview, [this] { OnPrintPreview(); }, EnableRule::HasZones);
    frame_.SetCommandHandler(
        cmd::kExportPdf, [this] { OnExportPdf(); }, EnableRule::HasZonesNotBusy);
}

CPrintCommands::~CPrintCommands() = default;

void CPrintCommands::OnPrintSetup() {
    CPrintSetupDlg dialog(doc_.prompts(), QString::fromStdString(corvane::TempDirectory()),
                          &frame_);
    dialog.exec();
}

void CPrintCommands::OnPrint() {
    if (doc_.busy()) {
        return;
    }
    frame_.chartView()->OnFilePrint();
}

void CPrintCommands::OnPrintPreview() {
    if (doc_.busy()) {
        return;
    }
    frame_.chartView()->OnFilePrintPreview();
}

void CPrintCommands::OnExportPdf() {
    if (!doc_.CanStore()) {
        return;
    }
    corvane::PrintSettings settings;
    corvane::ReadPrintSettings(corvane::TempDirectory(), settings);
    const QString base = QFileInfo(doc_.Title()).completeBaseName() + QStringLiteral(".pdf");
    const QString suggested =
        doc_.PathName().isEmpty() ? base : QFileInfo(doc_.PathName()).dir().filePath(base);
    const QString path = doc_.prompts().SaveFileName(
        QStringLiteral("导出PDF"), suggested, QStringLiteral("PDF 文件 (*.pdf);;所有文件 (*.*)"),
        QStringLiteral("pdf"), true);
    if (path.isEmpty()) {
        return;
    }
    const QDate today = QDate::currentDate();
    const corvane::PrintDate date{today.year(), today.month(), today.day()};
    auto project = std::make_shared<const corvane::Project>(corvane::SheetSnapshot(doc_.project()));
    exportJob_->Start([=, this](corvane::ProgressSink& sink) -> CBackgroundJob::Delivery {
        QString error;
        if (render::WriteSheetPdf(path, *project, settings, date, &error, &sink) !=
            render::SheetPdfResult::Failed) {
            return {};
        }
        return [this, path, error] {
            doc_.prompts().Message(QStringLiteral("导出PDF失败：") +
                                       QDir::toNativeSeparators(path) + QLatin1Char('\n') + error,
                                   CorvanePrompts::Icon::Warning);
        };
    });
}
