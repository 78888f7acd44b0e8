#pragma once

#include <QMainWindow>

#include "document/Project.h"

class QLabel;

// The main window. For now it shows the open project's member and zone count.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Opens a project file; shows the read-error message when it does not load.
    bool OpenProject(const QString& path);
    const corvane::Project& project() const { return project_; }
    QString SummaryText() const;

private:
    void ShowSummary();

    corvane::Project project_;
    QLabel* summary_ = nullptr;
};
