#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "reports/ReportSettings.h"

class CorvanePrompts;
class QDateEdit;
class QLineEdit;

// "设置报告参数": the report's administrative data in two columns. It starts
// from the report settings file (writing the defaults when there is none),
// and OK writes the values back; a failure to write is said but does not
// stop the report.
class CSetReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetReportDlg(CorvanePrompts& prompts, QWidget* parent = nullptr);

    const corvane::ReportSettings& Settings() const { return settings_; }

    void accept() override;

    QLineEdit* reportNumberEdit() const { return reportNumber_; }
    QLineEdit* projectNameEdit() const { return projectName_; }
    QLineEdit* participantsEdit() const { return participants_; }
    QDateEdit* startDateEdit() const { return startDate_; }
    QDateEdit* testDateEdit() const { return testDate_; }

private:
    QLineEdit* TextEdit(int maxBytes, std::string& member);
    QDateEdit* DateEdit(const corvane::ReportDate& value);

    CorvanePrompts& prompts_;
    corvane::ReportSettings settings_;
    // The text edits with the members they fill.
    std::vector<std::pair<QLineEdit*, std::string*>> texts_;
    QLineEdit* reportNumber_ = nullptr;
    QLineEdit* projectName_ = nullptr;
    QLineEdit* participants_ = nullptr;
    QDateEdit* startDate_ = nullptr;
    QDateEdit* testDate_ = nullptr;
};
