#include "app/CCorvaneApp.h"

#include "app/CMainFrame.h"
#include "app/CWidgetPrompts.h"
#include "app/CommandIds.h"
#include "document/CCorvaneDoc.h"
#include "reports/CReportCommands.h"
#include "reports/DocumentOpener.h"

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
    // The report commands and the frame's views hold references to the
    // document; a report still running is cancelled and joined first.
    reports_.reset();
    frame_.reset();
    doc_.reset();
}

bool CCorvaneApp::InitInstance(const QStringList& args, bool show) {
    doc_ = std::make_unique<CCorvaneDoc>(*prompts_);
    frame_ = std::make_unique<CMainFrame>(*doc_, displayItems);
    if (widgetPrompts_) {
        widgetPrompts_->SetParent(frame_.get());
    }
    reports_ = std::make_unique<CReportCommands>(*doc_, frame_.get(), *opener_);
    frame_->SetCommandHandler(cmd::kWordReport, [this] { reports_->OnWordReport(); });
    frame_->SetCommandHandler(cmd::kExcelReport, [this] { reports_->OnExcelReport(); });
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
