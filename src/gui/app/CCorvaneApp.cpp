#include "app/CCorvaneApp.h"

#include "app/CMainFrame.h"
#include "app/CWidgetPrompts.h"
#include "document/CCorvaneDoc.h"
#include "reports/CPrintCommands.h"

CCorvaneApp::CCorvaneApp(CorvanePrompts* prompts) {
    if (!prompts) {
        widgetPrompts_ = std::make_unique<CWidgetPrompts>();
        prompts = widgetPrompts_.get();
    }
    prompts_ = prompts;
}

CCorvaneApp::~CCorvaneApp() {
    // The frame's views hold references to the document.
    frame_.reset();
    doc_.reset();
}

bool CCorvaneApp::InitInstance(const QStringList& args, bool show) {
    doc_ = std::make_unique<CCorvaneDoc>(*prompts_);
    frame_ = std::make_unique<CMainFrame>(*doc_, displayItems);
    new CPrintCommands(*frame_, *doc_);  // owned by the frame
    if (widgetPrompts_) {
        widgetPrompts_->SetParent(frame_.get());
    }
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
