#include "reports/CSetReportDlg.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/GbkLineEdit.h"
#include "document/CorvanePrompts.h"
#include "platform/FileUtil.h"
#include "reports/ReportSettingsFile.h"
#include "text/GbkText.h"

namespace {

// The pickers' range: dates the settings file can hold.
const QDate kFirstDate(1971, 1, 1);
const QDate kLastDate(2037, 1, 1);

}  // namespace

CSetReportDlg::CSetReportDlg(CorvanePrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("设置报告参数"));
    const std::string message = corvane::LoadReportSettings(corvane::TempDirectory(), settings_);
    if (!message.empty()) {
        prompts_.Message(QString::fromStdString(message), CorvanePrompts::Icon::Warning);
    }

    using S = corvane::ReportSettings;
    S& s = settings_;
    reportNumber_ = TextEdit(S::kReportNumberMaxBytes, s.reportNumber);
    projectName_ = TextEdit(S::kTextMaxBytes, s.projectName);
    startDate_ = DateEdit(s.startDate);
    testDate_ = DateEdit(s.testDate);
    participants_ = TextEdit(S::kTextMaxBytes, s.participants);

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(2, 16);
    auto add = [grid](int row, int column, const char* label, QWidget* field) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), row, column);
        grid->addWidget(field, row, column + 1);
    };
    add(0, 0, "报告编号：", reportNumber_);
    add(1, 0, "工程名称：", projectName_);
    add(2, 0, "开工日期：", startDate_);
    add(3, 0, "检测日期：", testDate_);
    add(0, 3, "工程地址：", TextEdit(S::kTextMaxBytes, s.projectAddress));
    add(1, 3, "工程结构：", TextEdit(S::kTextMaxBytes, s.structure));
    add(2, 3, "检测仪器：", TextEdit(S::kTextMaxBytes, s.instrument));
    add(3, 3, "检测内容：", TextEdit(S::kTextMaxBytes, s.testContent));
    add(4, 3, "参检人员：", participants_);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 5, 0, 1, 5);
    add(6, 0, "施工单位：", TextEdit(S::kTextMaxBytes, s.constructionUnit));
    add(7, 0, "检测单位：", TextEdit(S::kTextMaxBytes, s.testingUnit));
    add(8, 0, "委托单位：", TextEdit(S::kTextMaxBytes, s.commissioningUnit));
    add(6, 3, "监理单位：", TextEdit(S::kTextMaxBytes, s.supervisionUnit));
    add(7, 3, "设计单位：", TextEdit(S::kTextMaxBytes, s.designUnit));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetReportDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(640, sizeHint().height());
}

QLineEdit* CSetReportDlg::TextEdit(int maxBytes, std::string& member) {
    auto* edit = new GbkLineEdit(maxBytes, this);
    // A longer text from the file is shown as the report will use it.
    edit->setText(QString::fromStdString(
        corvane::GbkToUtf8(corvane::Utf8ToGbkCut(member, static_cast<std::size_t>(maxBytes)))));
    edit->setCursorPosition(0);
    texts_.emplace_back(edit, &member);
    return edit;
}

QDateEdit* CSetReportDlg::DateEdit(const corvane::ReportDate& value) {
    auto* edit = new QDateEdit(this);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setDateRange(kFirstDate, kLastDate);
    edit->setDate(QDate(value.year, value.month, value.day));
    return edit;
}

void CSetReportDlg::accept() {
    for (const auto& [edit, member] : texts_) {
        *member = edit->text().toStdString();
    }
    for (const auto& [edit, member] :
         {std::pair{startDate_, &settings_.startDate}, std::pair{testDate_, &settings_.testDate}}) {
        const QDate d = edit->date();
        *member = {d.year(), d.month(), d.day()};
    }
    if (!corvane::SaveReportSettings(corvane::TempDirectory(), settings_)) {
        prompts_.Message(QString::fromUtf8(corvane::kWriteSettingsFailedText),
                         CorvanePrompts::Icon::Warning);
    }
    QDialog::accept();
}
