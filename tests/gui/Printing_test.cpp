// Print setup, print, preview and the PDF export, driven through the real
// widgets offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "CliRunner.h"
#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "document/CBackgroundJob.h"
#include "render/PrintedSheet.h"
#include "reports/CPrintCommands.h"
#include "reports/CPrintMiniature.h"
#include "reports/CPrintSetupDlg.h"
#include "reports/PageLayout.h"
#include "workspace/CWorkSpaceView.h"

namespace guitest {
namespace {

using corvane::PrintSettings;

std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        out += buffer;
    }
    return out;
}

corvane::PrintDate Today() {
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

// The settings file lives in the temporary directory, which each test has
// to itself (ShellTest).
class PrintingTest : public ShellTest {
protected:
    QString Folder() const { return TmpDir() + QLatin1Char('/'); }
    std::string Slot0() const {
        return (Folder() + QStringLiteral("QMT1_0PrintSet0.ini")).toStdString();
    }
    static void ClickOk(CPrintSetupDlg& d) {
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
};

TEST_F(PrintingTest, PrintSetupStartsTheFileAndFollowsItsEnableRules) {
    CPrintSetupDlg d(prompts, Folder());
    EXPECT_TRUE(prompts.messages.empty());
    PrintSettings stored;
    stored.startPage = 0;
    ASSERT_EQ(corvane::ReadPrintSettings(Folder().toStdString(), stored),
              corvane::SettingsSlotFile::ReadStatus::Found);
    EXPECT_EQ(stored, PrintSettings{});
    EXPECT_EQ(d.Shown(), PrintSettings{});
    EXPECT_EQ(d.headerEdit()->text(), QStringLiteral("Corvane 开发组"));
    EXPECT_EQ(d.formatCombo()->currentText(), QStringLiteral("--1--"));
    EXPECT_EQ(d.positionCombo()->currentText(), QStringLiteral("底部居中"));

    for (int mask = 0; mask < 8; ++mask) {
        const bool header = mask & 1, footer = mask & 2, number = mask & 4;
        if (d.headerCheck()->isChecked() != header)
            d.headerCheck()->click();
        if (d.footerCheck()->isChecked() != footer)
            d.footerCheck()->click();
        if (d.pageNumberCheck()->isChecked() != number)
            d.pageNumberCheck()->click();
        EXPECT_EQ(d.headerEdit()->isEnabled(), header) << mask;
        EXPECT_EQ(d.footerEdit()->isEnabled(), footer) << mask;
        EXPECT_EQ(d.formatCombo()->isEnabled(), number) << mask;
        EXPECT_EQ(d.positionCombo()->isEnabled(), number) << mask;
        EXPECT_EQ(d.startPageSpin()->isEnabled(), number) << mask;
    }

    TypeInto(d.headerEdit(), QStringLiteral("改过的页眉"));
    d.formatCombo()->setCurrentIndex(4);
    d.startPageSpin()->setValue(9);
    EXPECT_EQ(d.startPageSpin()->maximum(), 50);
    EXPECT_EQ(d.headerEdit()->maxLength(), 40);
    d.defaultButton()->click();
    EXPECT_EQ(d.Shown(), PrintSettings{});
    EXPECT_TRUE(d.headerEdit()->isEnabled());
    EXPECT_FALSE(d.footerEdit()->isEnabled());
    EXPECT_TRUE(d.formatCombo()->isEnabled());
}

// Whether the miniature shows ink between page rows y0 and y1 (in units).
bool InkBetween(CPrintMiniature* m, int y0, int y1) {
    const QImage image = m->grab().toImage();
    const QRect page = m->PageRect().adjusted(1, 1, -1, -1);
    const double sy = page.height() / double(corvane::pageunits::kPageHeight);
    for (int y = page.top() + int(y0 * sy); y <= page.top() + int(y1 * sy); ++y) {
        for (int x = page.left() + 1; x < page.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(PrintingTest, MiniatureShowsThePageAndFollowsEveryChange) {
    CPrintSetupDlg d(prompts, Folder());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    CPrintMiniature* m = d.miniature();
    const QImage image = m->grab().toImage();
    const QRect page = m->PageRect();
    EXPECT_EQ(image.pixel(1, 1), qRgb(202, 198, 183));
    EXPECT_EQ(image.pixel(page.left(), page.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(page.right() + 1, page.center().y()), qRgb(132, 128, 113));
    EXPECT_EQ(image.pixel(page.center().x(), page.bottom() + 2), qRgb(132, 128, 113));
    EXPECT_EQ(image.pixel(page.left() + 1, page.bottom() + 2), qRgb(202, 198, 183));

    using namespace corvane::pageunits;
    // The header band carries the header text and its rule, the footer band
    // the page number and its rule.
    EXPECT_TRUE(InkBetween(m, kTop - 15, kTop + 11));
    EXPECT_TRUE(InkBetween(m, kBottom - 19, kBottom));
    d.headerCheck()->click();
    EXPECT_FALSE(InkBetween(m, kTop - 15, kTop + 11));
    d.positionCombo()->setCurrentIndex(PrintSettings::kTopRight);
    EXPECT_TRUE(InkBetween(m, kTop - 15, kTop + 11));
    EXPECT_FALSE(InkBetween(m, kBottom - 19, kBottom));
    // The sample body is there all along.
    EXPECT_TRUE(InkBetween(m, kTop + 40, kTop + 200));
}

TEST_F(PrintingTest, OkRefusesOverlapsAndWritesTheTrimmedSettings) {
    CPrintSetupDlg d(prompts, Folder());
    TypeInto(d.headerEdit(), QStringLiteral("  页眉 "));
    d.positionCombo()->setCurrentIndex(PrintSettings::kTopCentre);
    ClickOk(d);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], QStringLiteral("页码和页眉位置干涉，请重新设置！"));
    EXPECT_NE(d.result(), QDialog::Accepted);

    d.positionCombo()->setCurrentIndex(PrintSettings::kBottomCentre);
    d.footerCheck()->click();
    TypeInto(d.footerEdit(), QStringLiteral("页脚"));
    ClickOk(d);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1], QStringLiteral("页码和页脚位置干涉，请重新设置！"));
    EXPECT_NE(d.result(), QDialog::Accepted);

    // A footer of blanks does not collide with the page number.
    TypeInto(d.footerEdit(), QStringLiteral("   "));
    d.startPageSpin()->setValue(3);
    ClickOk(d);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    PrintSettings stored;
    ASSERT_EQ(corvane::ReadPrintSettings(Folder().toStdString(), stored),
              corvane::SettingsSlotFile::ReadStatus::Found);
    PrintSettings expected;
    expected.headerText = "页眉";
    expected.footerText = "";
    expected.printFooter = true;
    expected.startPage = 3;
    EXPECT_EQ(stored, expected);
}

TEST_F(PrintingTest, UnreadableAndUnwritableSettingsFilesAreReported) {
    for (int i = 0; i < corvane::SettingsSlotFile::kSlotCount; ++i) {
        QFile f(Folder() + QStringLiteral("QMT1_0PrintSet%1.ini").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(454, 'x'));
    }
    {
        CPrintSetupDlg d(prompts, Folder());
        EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("读设置文件失败！")});
        EXPECT_EQ(d.Shown(), PrintSettings{});
    }
    prompts.messages.clear();
    CPrintSetupDlg d(prompts, Folder() + QStringLiteral("missing/"));
    ClickOk(d);
    EXPECT_EQ(prompts.messages, (std::vector<QString>{QStringLiteral("写设置文件失败！"),
                                                      QStringLiteral("写设置文件失败！")}));
}

TEST_F(PrintingTest, PreviewCommitsTheTicksAndShowsEveryPage) {
    OpenSample();
    const int before = corvane::LayoutPages(project(), PrintSettings{}, Today(), 0, nullptr);
    QTreeWidget* list = frame()->workSpace()->zoneList();
    ASSERT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // not committed yet
    int shown = -1;
    frame()->chartView()->SetPrintDialogRunner([&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            preview->updatePreview();
            shown = preview->pageCount();
        }
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kPrintPreview));
    EXPECT_EQ(project().zones[1].ticked, 0);
    const int pages = corvane::LayoutPages(project(), PrintSettings{}, Today(), 0, nullptr);
    EXPECT_EQ(shown, pages);
    EXPECT_LT(pages, before);
}

TEST_F(PrintingTest, PrintSendsTheChosenPagesWithTheFilesSettings) {
    OpenSample();
    PrintSettings settings;
    settings.headerText = "打印测试";
    settings.pageNumberFormat = 3;
    ASSERT_TRUE(corvane::WritePrintSettings(Folder().toStdString(), settings));
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    int dialogs = 0;
    frame()->chartView()->SetPrintDialogRunner([&](QDialog& dialog) {
        ++dialogs;
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });

    doc()->SetBusy(true);
    frame()->ExecuteCommand(cmd::kPrint);
    EXPECT_EQ(dialogs, 0);  // inert while busy
    doc()->SetBusy(false);

    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kPrint));
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(frame()->chartView()->printJob().WaitForFinished(60000));
    EXPECT_FALSE(doc()->busy());
    const std::string text = Output("pdftotext -layout " + pdf.toStdString() + " -");
    EXPECT_NE(Output("pdfinfo " + pdf.toStdString()).find("Pages:           2"), std::string::npos);
    EXPECT_NE(text.find("打印测试"), std::string::npos);
    EXPECT_NE(text.find("第2页"), std::string::npos);
    EXPECT_NE(text.find("第3页"), std::string::npos);
    EXPECT_EQ(text.find("第1页"), std::string::npos);
    EXPECT_TRUE(prompts.messages.empty());
}

// What a reader of a PDF sees: its text, its fonts and every page as pixels.
// (The bytes differ from run to run: the creation time, and the order in
// which the writer puts out the font objects.)
std::string Seen(const QString& pdf, const QString& pagesDir) {
    const std::string path = pdf.toStdString();
    std::string fonts = Output("pdffonts " + path + " | cut -c1-60 | sort");
    std::string seen = Output("pdftotext -layout " + path + " -") + fonts;
    QDir().mkpath(pagesDir);
    Output("pdftoppm -r 30 -gray " + path + " " + pagesDir.toStdString() + "/p");
    for (const QString& name : QDir(pagesDir).entryList(QDir::Files, QDir::Name)) {
        QFile page(pagesDir + QLatin1Char('/') + name);
        EXPECT_TRUE(page.open(QIODevice::ReadOnly));
        seen += name.toStdString() + page.readAll().toStdString();
    }
    return seen;
}

TEST_F(PrintingTest, PdfExportWritesWhatTheCommandLineWrites) {
    OpenSample();
    PrintSettings settings;
    settings.printFooter = true;
    settings.footerText = "导出测试";
    settings.pageNumberPosition = PrintSettings::kBottomRight;
    ASSERT_TRUE(corvane::WritePrintSettings(Folder().toStdString(), settings));
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    prompts.fileNames = {exported};
    const corvane::PrintDate today = Today();
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kExportPdf));
    EXPECT_EQ(prompts.fileCaptions, std::vector<QString>{QStringLiteral("导出PDF")});
    auto* commands = frame()->findChild<CPrintCommands*>();
    ASSERT_NE(commands, nullptr);
    ASSERT_TRUE(commands->exportJob().WaitForFinished(60000));
    ASSERT_TRUE(QFile::exists(exported));

    const QString cli = dir.filePath(QStringLiteral("cli.pdf"));
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    const corvane::testing::CliRun r = corvane::testing::RunCli(
        "print " + Example("bridge-deck.xsy").toStdString() + " --settings " + Slot0() +
        " --today " + date + " -o " + cli.toStdString());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string seen = Seen(exported, dir.filePath(QStringLiteral("exported")));
    EXPECT_NE(seen.find("导出测试"), std::string::npos);
    EXPECT_EQ(seen, Seen(cli, dir.filePath(QStringLiteral("cli"))));
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

class CancelledProgress : public corvane::ProgressSink {
public:
    void SetProgress(int) override {}
    bool IsCancelled() const override { return true; }
};

TEST(SheetPdfTest, ACancelledExportLeavesTheOldFileAlone) {
    App();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the previous export");
    old.close();
    corvane::Project project;
    project.zones.resize(1);
    CancelledProgress cancelled;
    EXPECT_EQ(render::WriteSheetPdf(path, project, PrintSettings{}, Today(), nullptr, &cancelled),
              render::SheetPdfResult::Cancelled);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the previous export"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(render::WriteSheetPdf(path, corvane::Project{}, PrintSettings{}, Today()),
              render::SheetPdfResult::NoZones);
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

TEST_F(PrintingTest, PrintCommandsNeedAZoneAndTheExportAnIdleDocument) {
    auto enabled = [this](int id) { return frame()->FindAction(id)->isEnabled(); };
    EXPECT_TRUE(enabled(cmd::kPrintSetup));
    for (int id : {cmd::kPrint, cmd::kPrintPreview, cmd::kExportPdf}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    OpenSample();
    for (int id : {cmd::kPrint, cmd::kPrintPreview, cmd::kExportPdf, cmd::kPrintSetup}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    doc()->SetBusy(true);
    EXPECT_FALSE(enabled(cmd::kExportPdf));
    prompts.fileNames = {dir.filePath(QStringLiteral("busy.pdf"))};
    EXPECT_FALSE(frame()->ExecuteCommand(cmd::kExportPdf));
    EXPECT_TRUE(prompts.fileCaptions.empty());
}

}  // namespace
}  // namespace guitest
