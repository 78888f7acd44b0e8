#include "app/CCorvaneApp.h"

#include <QFont>

#include "app/CMainFrame.h"
#include "app/CWidgetPrompts.h"
#include "document/CCorvaneDoc.h"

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

void CCorvaneApp::InstallFontSubstitutions() {
    // An installed face of the asked name still wins: substitutions are only
    // consulted when the family itself is missing.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("AR PL UMing CN")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC"),
                                                        QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("隶书"), {QStringLiteral("AR PL UKai CN")});
}

bool CCorvaneApp::InitInstance(const QStringList& args, bool show) {
    doc_ = std::make_unique<CCorvaneDoc>(*prompts_);
    frame_ = std::make_unique<CMainFrame>(*doc_, displayItems);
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
