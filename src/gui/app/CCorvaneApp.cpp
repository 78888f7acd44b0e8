#include "app/CCorvaneApp.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/FileUtil.h"

#include "app/CMainFrame.h"
#include "app/CWidgetPrompts.h"
#include "app/CommandIds.h"
#include "document/CCorvaneDoc.h"
#include "export/CDataExchangeCommands.h"
#include "reports/CPrintCommands.h"
#include "reports/CReportCommands.h"
#include "reports/DocumentOpener.h"
#include "transfer/CDataTransferCommand.h"

CCorvaneApp::CCorvaneApp(CorvanePrompts* prompts, DocumentOpener* opener) {
    if (!prompts) {
        widgetPrompts_ = std::make_unique<CWidgetPrompts>();
        prompts = widgetPrompts_.get();
    }
    prompts_ = prompts;
    if (!opener) {
        desktopOpener_ = std::make_unique<DesktopOpener>();
        opener = desktopOpener_.get();
    }
    opener_ = opener;
}

CCorvaneApp::~CCorvaneApp() {
    // The commands and the frame's views hold references to the document; a
    // report still running is cancelled and joined first.
    dataTransfer_.reset();
    reports_.reset();
    frame_.reset();
    doc_.reset();
    if (initialised_ && !corvane::SaveDisplayItems(corvane::TempDirectory(), displayItems)) {
        prompts_->Message(QString::fromUtf8(corvane::kWriteSettingsFailedText),
                          CorvanePrompts::Icon::Warning);
    }
}

void CCorvaneApp::InstallTranslations() {
    // The user interface is Chinese whatever the system's language is. Without
    // the translation files Qt's texts stay English; the program still works.
    qtTexts_ = std::make_unique<QTranslator>();
    if (qtTexts_->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts_.get());
    } else {
        qtTexts_.reset();
    }
}

bool CCorvaneApp::InitInstance(const QStringList& args, bool show) {
    InstallTranslations();
    // Message boxes and dialogs take the application's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvane.svg")));
    initialised_ = true;
    switch (corvane::LoadDisplayItems(corvane::TempDirectory(), displayItems)) {
        case corvane::DisplayItemsLoad::NoMarker:
            prompts_->Message(QString::fromUtf8(corvane::kReadSettingsFailedText),
                              CorvanePrompts::Icon::Warning);
            break;
        case corvane::DisplayItemsLoad::WriteFailed:
            prompts_->Message(QString::fromUtf8(corvane::kWriteSettingsFailedText),
                              CorvanePrompts::Icon::Warning);
            break;
        default:
            break;
    }
    doc_ = std::make_unique<CCorvaneDoc>(*prompts_);
    frame_ = std::make_unique<CMainFrame>(*doc_, displayItems);
    new CPrintCommands(*frame_, *doc_);  // owned by the frame
    if (widgetPrompts_) {
        widgetPrompts_->SetParent(frame_.get());
    }
    reports_ = std::make_unique<CReportCommands>(*doc_, frame_.get(), *opener_);
    frame_->SetCommandHandler(
        cmd::kWordReport, [this] { reports_->OnWordReport(); }, EnableRule::HasZonesNotBusy);
    frame_->SetCommandHandler(
        cmd::kExcelReport, [this] { reports_->OnExcelReport(); }, EnableRule::HasZonesNotBusy);
    exchange_ = new CDataExchangeCommands(*doc_, frame_.get());  // owned by the frame
    frame_->SetCommandHandler(
        cmd::kFrequencyPlot, [this] { exchange_->OnFrequencyPlot(); }, EnableRule::CurrentZone);
    frame_->SetCommandHandler(
        cmd::kExportCsv, [this] { exchange_->OnExportCsv(); }, EnableRule::HasZonesNotBusy);
    // Always chosen: the command itself does nothing while the document is busy.
    frame_->SetCommandHandler(
        cmd::kImportCsv, [this] { exchange_->OnImportCsv(); }, EnableRule::Always);
    frame_->SetCommandHandler(
        cmd::kExportGis, [this] { exchange_->OnExportGis(); }, EnableRule::CurrentZone);
    dataTransfer_ = std::make_unique<CDataTransferCommand>(*doc_, frame_.get());
    // Always chosen: the command itself does nothing while the document is busy.
    frame_->SetCommandHandler(
        cmd::kDataTransfer, [this] { dataTransfer_->OnDataTransfer(); }, EnableRule::Always);
    if (args.size() > 1) {
        // A file that cannot be opened has said so already; the program
        // starts with an empty project rather than not at all.
        doc_->OpenDocumentFile(args.at(1));
    }
    if (show) {
        frame_->showMaximized();
    }
    return true;
}
