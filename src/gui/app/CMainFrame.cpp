#include "app/CMainFrame.h"

#include <QLabel>
#include <QMessageBox>

#include "document/ProjectFile.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("锈蚀数据 - Corvane"));
    summary_ = new QLabel(this);
    summary_->setAlignment(Qt::AlignCenter);
    setCentralWidget(summary_);
    resize(1024, 720);
    ShowSummary();
}

bool CMainFrame::OpenProject(const QString& path) {
    corvane::Project loaded;
    const corvane::LoadStatus status = corvane::LoadProjectFile(path.toStdString(), loaded);
    if (status == corvane::LoadStatus::NotProjectFile) {
        return false;
    }
    if (status != corvane::LoadStatus::Ok) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(corvane::kReadErrorText));
        return false;
    }
    project_ = std::move(loaded);
    setWindowTitle(QStringLiteral("%1 - Corvane").arg(path.section(QLatin1Char('/'), -1)));
    ShowSummary();
    return true;
}

QString CMainFrame::SummaryText() const {
    return QStringLiteral("构件名称：%1\n测区数：%2")
        .arg(QString::fromStdString(project_.header.member.memberName.Utf8()))
        .arg(project_.ZoneCount());
}

void CMainFrame::ShowSummary() {
    summary_->setText(SummaryText());
}
