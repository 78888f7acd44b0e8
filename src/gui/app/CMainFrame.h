#pragma once

#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <functional>

#include "app/EnableRule.h"
#include "charts/CCorvaneView.h"

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolBar;
class CCorvaneDoc;
class CWorkSpaceView;

// The main window: menus, tool bar with the member boxes, status bar with
// its progress bar, the dock "控制面板" with the zone list, and the chart
// view. Every command is a QAction carrying its command id as data.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `items` is the application's display-item set, which the display-items
    // command changes.
    CMainFrame(CCorvaneDoc& doc, corvane::DisplayItemSet& items, QWidget* parent = nullptr);
    ~CMainFrame() override;

    using CommandHandler = std::function<void()>;

    QAction* FindAction(int id) const { return actions_.value(id, nullptr); }
    // Runs a command as the menu would: nothing when it is disabled.
    bool ExecuteCommand(int id);
    // Gives a command its handler and the rule that enables it; a later call
    // for the same id replaces both. A command without a handler stays
    // disabled. Before the handler runs, the field being typed and the zone
    // list's ticks are committed.
    void SetCommandHandler(int id, CommandHandler handler, EnableRule rule);
    bool HasCommandHandler(int id) const { return handlers_.contains(id); }
    // Commits what the user has typed but not yet left (member boxes, zone
    // parameters) and the ticks of the zone list. False when the entry being
    // typed is invalid: the user has been told and nothing should act.
    bool CommitPendingInput();

    void RefreshMemberBoxes();
    void UpdateCommandUi();
    void UpdateTitle();

    QLineEdit* memberNameBox() const { return memberName_; }
    QLineEdit* memberDescBox() const { return memberDesc_; }
    QProgressBar* progressBar() const { return progress_; }
    // The status bar's message pane: "就绪" unless a computation says otherwise.
    QLabel* messagePane() const { return message_; }
    QLabel* makerPane() const { return maker_; }
    QDockWidget* zoneListBar() const { return dock_; }
    CWorkSpaceView* workSpace() const { return workSpace_; }
    CCorvaneView* chartView() const { return view_; }
    QToolBar* toolBar() const { return toolBar_; }
    const QStringList& recentFiles() const { return recent_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Command {
        CommandHandler handler;
        EnableRule rule;
    };

    QAction* MakeAction(int id, const QString& text, const QKeySequence& shortcut = {});
    void BuildMenus();
    void SetBuiltInHandlers();
    bool IsEnabled(EnableRule rule) const;
    bool CommitFieldEdits();
    void BuildToolBar();
    void BuildStatusBar();
    void OnCommand(int id);
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path);
    void LoadRecentFiles();
    void SaveRecentFiles() const;
    void UpdateRecentMenu();

    CCorvaneDoc& doc_;
    QMap<int, QAction*> actions_;
    QMap<int, Command> handlers_;
    QToolBar* toolBar_ = nullptr;
    QLineEdit* memberName_ = nullptr;
    QLineEdit* memberDesc_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* maker_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QDockWidget* dock_ = nullptr;
    CWorkSpaceView* workSpace_ = nullptr;
    CCorvaneView* view_ = nullptr;
    QStringList recent_;
    // Set while a member box's own text goes to the document, so that the
    // refresh shows what the document made of it.
    bool committingBox_ = false;
};
