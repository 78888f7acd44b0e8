#pragma once

#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <functional>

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

    QAction* FindAction(int id) const { return actions_.value(id, nullptr); }
    // Runs a command as the menu would: nothing when it is disabled.
    bool ExecuteCommand(int id);
    // Lets a later part of the program take over a command (reports,
    // printing, transfer, display items); commands without a handler stay
    // disabled.
    void SetCommandHandler(int id, std::function<void()> handler);

    void RefreshMemberBoxes();
    void UpdateCommandUi();
    void UpdateTitle();

    QLineEdit* memberNameBox() const { return memberName_; }
    QLineEdit* memberDescBox() const { return memberDesc_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* makerPane() const { return maker_; }
    QDockWidget* zoneListBar() const { return dock_; }
    CWorkSpaceView* workSpace() const { return workSpace_; }
    CCorvaneView* chartView() const { return view_; }
    QToolBar* toolBar() const { return toolBar_; }
    const QStringList& recentFiles() const { return recent_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* MakeAction(int id, const QString& text, const QKeySequence& shortcut = {});
    void BuildMenus();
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
    QMap<int, std::function<void()>> handlers_;
    QToolBar* toolBar_ = nullptr;
    QLineEdit* memberName_ = nullptr;
    QLineEdit* memberDesc_ = nullptr;
    QLabel* maker_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QDockWidget* dock_ = nullptr;
    CWorkSpaceView* workSpace_ = nullptr;
    CCorvaneView* view_ = nullptr;
    QStringList recent_;
};
