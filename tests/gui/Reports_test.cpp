#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>
#include <cstdlib>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "platform/FileUtil.h"
#include "reports/CReportCommands.h"
#include "reports/CSetReportDlg.h"
#include "reports/DocxPackage.h"
#include "reports/ReportSettingsFile.h"
#include "workspace/CWorkSpaceView.h"

namespace guitest {
namespace {

// The report commands on the sample project, with the settings file kept in
// a temporary directory of the test's own.
class ReportsTest : public ShellTest {
protected:
    void SetUp() override {
        oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ASSERT_TRUE(settingsDir_.isValid());
        ::setenv("TMPDIR", settingsDir_.path().toLocal8Bit().constData(), 1);
        ShellTest::SetUp();
        OpenSample();
        reports()->SetToday(QDate(2026, 11, 20));
    }
    void TearDown() override {
        ShellTest::TearDown();
        if (oldTmp_.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        }
    }
    CReportCommands* reports() const { return shell->reportCommands(); }
    std::string Part(const QString& file, const char* name) {
        corvane::DocxPackage package;
        if (!package.ReadFile(file.toStdString())) {
            return {};
        }
        const corvane::DocxPackage::Part* p = package.Find(name);
        return p ? std::string(p->data.begin(), p->data.end()) : std::string();
    }
    void UntickAll() {
        QTreeWidget* list = frame()->workSpace()->zoneList();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
        }
    }

    QTemporaryDir settingsDir_;
    std::string oldTmp_;
};

TEST_F(ReportsTest, WordReportFromTheSettingsDialogToTheOpenedFile) {
    int dialogs = 0;
    reports()->SetDialogRunner([&](CSetReportDlg& d) {
        ++dialogs;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置报告参数"));
        EXPECT_EQ(d.projectNameEdit()->text(), QStringLiteral("(填写工程名称)"));
        EXPECT_EQ(d.startDateEdit()->minimumDate(), QDate(1971, 1, 1));
        EXPECT_EQ(d.startDateEdit()->maximumDate(), QDate(2037, 1, 1));
        TypeInto(d.reportNumberEdit(), QStringLiteral("JC-9"));
        TypeInto(d.participantsEdit(), QStringLiteral("张工"));
        d.testDateEdit()->setDate(QDate(2026, 11, 3));
        d.accept();
        return d.result() == QDialog::Accepted;
    });
    const QString path = dir.filePath(QStringLiteral("报告.docx"));
    prompts.fileNames.push_back(path);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kWordReport));
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(reports()->progressWindow());
    EXPECT_TRUE(reports()->progressWindow()->isVisible());
    EXPECT_EQ(reports()->progressWindow()->findChild<QLabel*>()->text(),
              QStringLiteral("正在创建Word报告，请稍候..."));
    EXPECT_TRUE(doc()->busy());
    ASSERT_TRUE(reports()->job().WaitForFinished(60000));

    EXPECT_EQ(opener.opened, std::vector<QString>{path});
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().toStdString();
    EXPECT_EQ(prompts.fileCaptions, std::vector<QString>{QStringLiteral("生成Word报告")});
    EXPECT_EQ(prompts.fileDefaults,
              std::vector<QString>{Example("滨江大桥3#跨桥面板检测报告.docx")});
    const std::string document = Part(path, "word/document.xml");
    for (const char* text : {"JC-9", "张工", "2026年11月3日", "2026年11月20日", "测区：3"}) {
        EXPECT_NE(document.find(text), std::string::npos) << text;
    }
    // Each ticked zone's frequency plot follows its table, as a PNG of the plot.
    for (const char* image : {"word/media/corvane-image1.png", "word/media/corvane-image3.png"}) {
        QImage plot;
        const std::string bytes = Part(path, image);
        ASSERT_TRUE(plot.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                      static_cast<int>(bytes.size()), "PNG"))
            << image;
        EXPECT_EQ(plot.size(), QSize(800, 600));
    }
    EXPECT_TRUE(Part(path, "word/media/corvane-image4.png").empty());
    EXPECT_NE(document.find("r:embed=\"rIdCorvaneImage3\""), std::string::npos);
    const QDialog* window = reports()->progressWindow();
    EXPECT_TRUE(!window || !window->isVisible()) << "the progress window is closed";
    EXPECT_FALSE(doc()->busy());

    // The values entered are kept for the next report.
    corvane::ReportSettings kept;
    EXPECT_EQ(corvane::LoadReportSettings(corvane::TempDirectory(), kept), "");
    EXPECT_EQ(kept.reportNumber, "JC-9");
    EXPECT_EQ(kept.testDate, (corvane::ReportDate{2026, 11, 3}));
}

// The texts are limited by their GBK bytes as typed: 25 for the report
// number, 100 for the others; a longer text from the file is shown cut.
TEST_F(ReportsTest, SettingsTextsLimitedByTheirGbkBytes) {
    corvane::ReportSettings stored;
    stored.projectAddress = std::string(150, 'a');
    ASSERT_TRUE(corvane::SaveReportSettings(corvane::TempDirectory(), stored));
    CSetReportDlg d(prompts, frame());
    TypeInto(d.reportNumberEdit(), QString(13, QChar(0x7F16)));  // 编: two bytes each
    EXPECT_EQ(d.reportNumberEdit()->text(), QString(12, QChar(0x7F16)));
    TypeInto(d.projectNameEdit(), QString(120, QLatin1Char('x')));
    EXPECT_EQ(d.projectNameEdit()->text().size(), 100);
    d.accept();
    EXPECT_EQ(d.Settings().projectAddress, std::string(100, 'a'));
    EXPECT_EQ(d.Settings().reportNumber.size(), 36u);  // twelve characters in UTF-8
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ReportsTest, CancelledSettingsOrFileNameWriteNothing) {
    reports()->SetDialogRunner([](CSetReportDlg& d) {
        TypeInto(d.reportNumberEdit(), QStringLiteral("never"));
        d.reject();
        return false;
    });
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kWordReport));
    EXPECT_TRUE(prompts.fileCaptions.empty());
    corvane::ReportSettings kept;
    corvane::LoadReportSettings(corvane::TempDirectory(), kept);
    EXPECT_EQ(kept.reportNumber, corvane::ReportSettings{}.reportNumber);

    reports()->SetDialogRunner([](CSetReportDlg& d) {
        d.accept();
        return true;
    });
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kWordReport));  // the file dialog is cancelled
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kExcelReport));
    EXPECT_EQ(prompts.fileCaptions.size(), 2u);
    EXPECT_FALSE(doc()->busy());
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ReportsTest, ExcelSheetOfTheTickedZones) {
    const QString path = dir.filePath(QStringLiteral("数据.xlsx"));
    prompts.fileNames.push_back(path);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kExcelReport));
    ASSERT_TRUE(reports()->job().WaitForFinished(60000));
    EXPECT_EQ(opener.opened, std::vector<QString>{path});
    EXPECT_EQ(prompts.fileCaptions, std::vector<QString>{QStringLiteral("生成Excel报表")});
    EXPECT_EQ(prompts.fileDefaults, std::vector<QString>{Example("滨江大桥3#跨桥面板数据.xlsx")});
    const std::string sheet = Part(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("测区：3"), std::string::npos);
    EXPECT_NE(Part(path, "xl/workbook.xml").find("zuHalvik-锈蚀仪报表"), std::string::npos);
}

// The commands work on the ticks as the zone list shows them.
TEST_F(ReportsTest, ExcelSheetWithNoZoneTicked) {
    UntickAll();
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kExcelReport));
    EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("当前没有选中的工程文件!")});
    EXPECT_TRUE(prompts.fileCaptions.empty());
    EXPECT_EQ(project().tickedZoneCount, 0);
}

TEST_F(ReportsTest, UnwritableFileSaysWhy) {
    reports()->SetDialogRunner([](CSetReportDlg& d) {
        d.accept();
        return true;
    });
    prompts.fileNames.push_back(dir.filePath(QStringLiteral("missing/a.docx")));
    prompts.fileNames.push_back(dir.filePath(QStringLiteral("missing/a.xlsx")));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kWordReport));
    ASSERT_TRUE(reports()->job().WaitForFinished(60000));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kExcelReport));
    ASSERT_TRUE(reports()->job().WaitForFinished(60000));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("创建Word2000服务失败!\n")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[1].startsWith(QStringLiteral("创建Excel服务失败!\n")));
    EXPECT_GT(prompts.messages[1].size(), 20);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ReportsTest, InertWhileBusy) {
    int dialogs = 0;
    reports()->SetDialogRunner([&](CSetReportDlg&) {
        ++dialogs;
        return false;
    });
    doc()->SetBusy(true);
    EXPECT_FALSE(frame()->ExecuteCommand(cmd::kWordReport));
    EXPECT_FALSE(frame()->ExecuteCommand(cmd::kExcelReport));
    EXPECT_FALSE(frame()->FindAction(cmd::kWordReport)->isEnabled());
    // Reached some other way, the handlers still do nothing.
    reports()->OnWordReport();
    reports()->OnExcelReport();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(prompts.fileCaptions.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace guitest
