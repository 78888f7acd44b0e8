#pragma once

#include <QStringList>
#include <memory>

#include "charts/DisplayItemSettings.h"

class QTranslator;
class CCorvaneDoc;
class CDataTransferCommand;
class CMainFrame;
class CorvanePrompts;
class CWidgetPrompts;
class CDataExchangeCommands;
class CReportCommands;
class DocumentOpener;

// The program: the display-item set for the whole run, the document, the
// main frame, and the start-up steps. The QApplication itself is made by
// main() (or by a test) before this.
class CCorvaneApp {
public:
    // `prompts` answers the document's questions; null means message boxes
    // and dialogs. `opener` opens finished reports; null means the desktop's
    // applications.
    explicit CCorvaneApp(CorvanePrompts* prompts = nullptr, DocumentOpener* opener = nullptr);
    ~CCorvaneApp();
    CCorvaneApp(const CCorvaneApp&) = delete;
    CCorvaneApp& operator=(const CCorvaneApp&) = delete;

    // Puts Qt's own texts (file dialogs and their questions, edit menus,
    // print dialogs) into Chinese, creates document and frame and opens a
    // project named on the command line (args[1]). `show` false leaves the
    // frame hidden (tests).
    bool InitInstance(const QStringList& args, bool show = true);

    CCorvaneDoc* document() const { return doc_.get(); }
    CMainFrame* mainFrame() const { return frame_.get(); }
    CReportCommands* reportCommands() const { return reports_.get(); }
    CDataExchangeCommands* exchangeCommands() const { return exchange_; }
    CDataTransferCommand* dataTransfer() const { return dataTransfer_.get(); }
    // The display items shown, loaded from their settings file at start-up
    // and written back when the program ends.
    corvane::DisplayItemSet displayItems;

private:
    void InstallTranslations();

    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<CWidgetPrompts> widgetPrompts_;
    CorvanePrompts* prompts_;
    std::unique_ptr<CCorvaneDoc> doc_;
    std::unique_ptr<DocumentOpener> desktopOpener_;
    DocumentOpener* opener_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CReportCommands> reports_;
    CDataExchangeCommands* exchange_ = nullptr;
    std::unique_ptr<CDataTransferCommand> dataTransfer_;
    bool initialised_ = false;
};
