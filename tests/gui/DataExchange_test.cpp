// The frequency window, CSV in and out and the GIS export, driven through the
// program's own commands.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "CommandOutput.h"
#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "export/CCsvImportDlg.h"
#include "export/CDataExchangeCommands.h"
#include "export/CFrequencyDialog.h"
#include "export/CFrequencyView.h"

namespace guitest {
namespace {

class DataExchangeTest : public ShellTest {
protected:
    CDataExchangeCommands& commands() { return *shell->exchangeCommands(); }
    void Trigger(int id) {
        QAction* a = frame()->FindAction(id);
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    QString File(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(DataExchangeTest, FrequencyWindowFollowsTheZoneAndItsCursorsReadShares) {
    OpenSample();
    WaitIdle();
    Trigger(cmd::kFrequencyPlot);
    CFrequencyDialog* dialog = commands().frequencyDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    CFrequencyView* view = dialog->view();
    EXPECT_EQ(view->input().distribution.pointCount, doc()->CurrentZone()->PointCount());
    // The cursors start on the criteria's -350 and -200.
    EXPECT_EQ(view->Cursor(0), -350.0);
    EXPECT_EQ(view->Cursor(1), -200.0);

    // Dragging the second cursor to -300 reads the share of points at or below it.
    const render::FrequencyPlotGeometry g = view->Geometry();
    const QPoint start(static_cast<int>(std::lround(g.XOf(-200))), g.histogram.center().y());
    const QPoint end(static_cast<int>(std::lround(g.XOf(-300))), g.histogram.center().y());
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QTest::mouseMove(view, end);
    QTest::mouseRelease(view, Qt::LeftButton, {}, end);
    const double cursor = view->Cursor(1);
    EXPECT_NEAR(cursor, -300.0, (g.valueMax - g.valueMin) / g.histogram.width() + 1.0);
    int atOrBelow = 0;
    for (const corvane::PointRecord& p : doc()->CurrentZone()->points) {
        atOrBelow += p.potential <= cursor;
    }
    const double share = 100.0 * atOrBelow / doc()->CurrentZone()->PointCount();
    EXPECT_TRUE(dialog->readout(1)->text().contains(QString::number(share, 'f', 1)))
        << dialog->readout(1)->text().toStdString() << " " << share;

    ASSERT_TRUE(doc()->SelectZone(1));
    EXPECT_EQ(view->input().distribution.pointCount, project().zones[1].PointCount());

    prompts.fileNames.push_back(File("plot.svg"));
    ASSERT_TRUE(dialog->ExportImage());
    QFile svg(File("plot.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
}

TEST_F(DataExchangeTest, ImportShowsBadRowsByLineAndAddsAZoneFromGoodOnes) {
    OpenSample();
    WaitIdle();
    const int before = doc()->ZoneCount();
    std::ofstream(File("bad.csv").toStdString()) << "x,y,value\n0,0,-300\n20,?,-310\n";
    prompts.fileNames.push_back(File("bad.csv"));
    bool shown = false;
    commands().SetDialogRunner([&](QDialog& d) {
        auto& dialog = dynamic_cast<CCsvImportDlg&>(d);
        shown = true;
        EXPECT_FALSE(dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        EXPECT_TRUE(dialog.errorList()->toPlainText().contains(QStringLiteral("第3行")));
        return false;
    });
    Trigger(cmd::kImportCsv);
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc()->ZoneCount(), before);
    EXPECT_FALSE(doc()->IsModified());

    std::ofstream(File("good.csv").toStdString())
        << "x,y,value\n0,0,-300\n25,0,-310\n0,25,-320\n25,25,-330\n";
    prompts.fileNames.push_back(File("good.csv"));
    commands().SetDialogRunner([&](QDialog& d) {
        auto& dialog = dynamic_cast<CCsvImportDlg&>(d);
        EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("good"));
        EXPECT_EQ(dialog.table()->rowCount(), 4);
        dialog.nameEdit()->setText(QStringLiteral("东侧"));
        dialog.typeBox()->setCurrentIndex(1);
        return true;
    });
    Trigger(cmd::kImportCsv);
    ASSERT_EQ(doc()->ZoneCount(), before + 1);
    EXPECT_EQ(doc()->currentZone(), before);
    EXPECT_TRUE(doc()->IsModified());
    const corvane::ZoneRecord& z = project().zones.back();
    EXPECT_EQ(z.zoneName.Utf8(), "东侧");
    EXPECT_EQ(z.testType, corvane::kGradientTest);
    EXPECT_EQ(z.spacingX, 25);
    EXPECT_EQ(z.stats.minPotential, -330);
    auto* list = frame()->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), before + 1);

    // One step takes the import back and does it again.
    doc()->OnUndo();
    EXPECT_EQ(doc()->ZoneCount(), before);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(list->topLevelItemCount(), before);
    doc()->OnRedo();
    ASSERT_EQ(doc()->ZoneCount(), before + 1);
    EXPECT_EQ(project().zones.back().points.size(), 4u);
}

TEST_F(DataExchangeTest, ExportWritesTheZonesTickedInTheList) {
    OpenSample();
    WaitIdle();
    auto* list = frame()->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        list->topLevelItem(i)->setCheckState(0, i == 1 ? Qt::Checked : Qt::Unchecked);
    }
    prompts.fileNames.push_back(File("out.csv"));
    Trigger(cmd::kExportCsv);
    std::ifstream in(File("out.csv").toStdString());
    std::string line;
    std::getline(in, line);  // the header
    int rows = 0;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.rfind("2,", 0), 0u) << line;
        ++rows;
    }
    EXPECT_EQ(rows, project().zones[1].PointCount());
}

TEST_F(DataExchangeTest, GisExportWritesTheRasterTwiceAndTheIsolines) {
    OpenSample();
    WaitIdle();
    commands().SetDialogRunner([](QDialog&) { return true; });
    prompts.fileNames.push_back(File("deck.tif"));
    Trigger(cmd::kExportGis);
    ASSERT_TRUE(commands().job().WaitForFinished(120000));
    EXPECT_TRUE(prompts.messages.empty());
    for (const char* name : {"deck.tif", "deck.asc", "deck_等值线.geojson"}) {
        EXPECT_TRUE(QFile::exists(File(name))) << name;
    }
    std::ifstream asc(File("deck.asc").toStdString());
    std::string word;
    int cols = 0, rows = 0;
    asc >> word >> cols >> word >> rows;
    const std::string info =
        corvane::testing::CommandOutput("gdalinfo " + File("deck.tif").toStdString());
    EXPECT_NE(info.find("Size is " + std::to_string(cols) + ", " + std::to_string(rows)),
              std::string::npos)
        << info;
}

}  // namespace
}  // namespace guitest
