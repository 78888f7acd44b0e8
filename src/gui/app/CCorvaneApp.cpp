#include "app/CCorvaneApp.h"

#include "app/CMainFrame.h"
#include "app/CWidgetPrompts.h"
#include "app/CommandIds.h"
#include "document/CCorvaneDoc.h"
#include "transfer/CDataTransferCommand.h"

CCorvaneApp::CCorvaneApp(CorvanePrompts* prompts) {
    if (!prompts) {
        widgetPrompts_ = std::make_unique<CWidgetPrompts>();
        prompts = widgetPrompts_.get();
    }
    prompts_ = prompts;
}

CCorvaneApp::~CCorvaneApp() {
    // The command and the frame's views hold references to the document.
    dataTransfer_.reset();
    frame_.reset();
    doc_.reset();
}

bool CCorvaneApp::InitInstance(const QStringList& args, bool show) {
    doc_ = std::make_unique<CCorvaneDoc>(*prompts_);
    frame_ = std::make_unique<CMainFrame>(*doc_, displayItems);
    if (widgetPrompts_) {
        widgetPrompts_->SetParent(frame_.get());
    }
    dataTransfer_ = std::make_unique<CDataTransferCommand>(*doc_, frame_.get());
    frame_->SetCommandHandler(cmd::kDataTransfer, [this] { dataTransfer_->OnDataTransfer(); });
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
