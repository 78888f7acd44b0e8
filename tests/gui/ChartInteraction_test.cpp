// Working with a chart: selecting points, the readout bar, the display
// ratio, the legend's settings, and a computation that is stopped.
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "ChartTestSupport.h"
#include "assessment/PointJudgement.h"
#include "charts/ChartImage.h"
#include "charts/dialogs/CDlgInterpol.h"
#include "charts/dialogs/CEditContourLevelDlg.h"
#include "charts/dialogs/CSetColorDlg.h"
#include "contour/ColorSchemes.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;

class ChartInteraction : public ChartTest {
protected:
    // Presses and releases the mouse on the chart frame.
    void ClickFrame(CDrawViewM* f, QPoint press, QPoint release) {
        QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, release);
    }
    QPoint LegendCentre(CDrawViewM* f) const {
        const corvane::IntRect& r = f->frameLayout().legend;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Opens the legend's menu and chooses the command `id`.
    void LegendCommand(DisplayItem item, int id) {
        menuChoice = id;
        ClickFrame(Frame(item), LegendCentre(Frame(item)), LegendCentre(Frame(item)));
        menuChoice = 0;
    }
};

TEST_F(ChartInteraction, ClickingACellSelectsThePointAndFillsTheMarkerReadouts) {
    OpenSample();
    WaitIdle();
    Activate(DisplayItem::DataIcons);
    CDrawView* chart = Chart(DisplayItem::DataIcons);
    ASSERT_EQ(chart->cellSize(), 16);
    // Column 2, row 1 of the 20 x 15 zone: point 22 at (40, 20) cm.
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier,
                      At(chart, 2 * 16 + 5, 16 + 5));
    EXPECT_EQ(project().zones[0].currentPoint, 22);
    DlgSubMess* bar = Frame(DisplayItem::DataIcons)->bar();
    EXPECT_EQ(bar->markerXEdit()->text(), QStringLiteral("40cm"));
    EXPECT_EQ(bar->markerYEdit()->text(), QStringLiteral("20cm"));
    const int value = project().zones[0].points[22].potential;
    EXPECT_EQ(bar->valueEdit()->text(), QString::number(value));
    EXPECT_EQ(bar->judgementEdit()->text(),
              QString::fromStdString(corvane::JudgementText(project().header, 0, value)));
    EXPECT_FALSE(bar->judgementEdit()->text().isEmpty());
    // Editing and deleting the point are now at hand.
    EXPECT_TRUE(frame()->FindAction(cmd::kEditPoint)->isEnabled());
    // The mouse over another cell fills the cursor readouts.
    QTest::mouseMove(chart->viewport(), At(chart, 5, 3 * 16 + 2));
    EXPECT_EQ(bar->cursorXEdit()->text(), QStringLiteral("0cm"));
    EXPECT_EQ(bar->cursorYEdit()->text(), QStringLiteral("60cm"));
}

TEST_F(ChartInteraction, ANewValueInTheBarChangesThePointAndEveryChart) {
    OpenSample();
    WaitIdle();
    Activate(DisplayItem::DataIcons);
    CDrawView* chart = Chart(DisplayItem::DataIcons);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, At(chart, 5, 5));
    ASSERT_EQ(project().zones[0].currentPoint, 0);
    QLineEdit* value = Frame(DisplayItem::DataIcons)->bar()->valueEdit();
    ASSERT_FALSE(value->isReadOnly());
    value->setFocus();
    TypeInto(value, QStringLiteral("-480"));
    QTest::keyClick(value, Qt::Key_Return);
    WaitIdle();
    EXPECT_EQ(project().zones[0].points[0].potential, -480);
    EXPECT_TRUE(doc()->IsModified());
    for (DisplayItem item :
         {DisplayItem::DataIcons, DisplayItem::DataArray, DisplayItem::DataSpectrum}) {
        EXPECT_EQ(Chart(item)->model().cells().at(0).value, -480) << corvane::ItemIndex(item);
    }
    // The data spectrum's first cell now has the colour of the lowest class.
    const QImage& spectrum = Chart(DisplayItem::DataSpectrum)->image();
    EXPECT_EQ(spectrum.pixelColor(3, 3), QColor(178, 0, 0));
    // In the contour map the field only shows.
    ShowItems({DisplayItem::ContourMap});
    EXPECT_TRUE(Frame(DisplayItem::ContourMap)->bar()->valueEdit()->isReadOnly());
}

TEST_F(ChartInteraction, TheDisplayRatioFollowsTheSliderLiveOrOnRelease) {
    OpenSample();
    ShowItems({DisplayItem::DataIcons, DisplayItem::SimulatedSpectrum});
    WaitIdle();
    QSlider* icons = Frame(DisplayItem::DataIcons)->bar()->slider();
    EXPECT_EQ(icons->value(), 2);  // 16-pixel cells
    icons->setSliderDown(true);
    icons->setValue(3);
    EXPECT_EQ(Chart(DisplayItem::DataIcons)->cellSize(), 24);  // while still dragging
    icons->setSliderDown(false);
    EXPECT_EQ(project().header.displayScale[0], 24);
    EXPECT_TRUE(doc()->IsModified());

    QSlider* simulated = Frame(DisplayItem::SimulatedSpectrum)->bar()->slider();
    simulated->setSliderDown(true);
    simulated->setValue(1);
    EXPECT_EQ(project().header.displayScale[5], 16);
    simulated->setSliderDown(false);
    EXPECT_EQ(project().header.displayScale[5], 8);
    WaitIdle();
    EXPECT_EQ(Chart(DisplayItem::SimulatedSpectrum)->cellSize(), 8);
    EXPECT_EQ(Chart(DisplayItem::SimulatedSpectrum)->image().width(), 20 * 8);
    EXPECT_EQ(simulated->value(), 1);
}

TEST_F(ChartInteraction, AClickWhileComputingAsksAndEscStopsWithoutStoring) {
    OpenSample();
    WaitIdle();
    doc()->SelectZone(1);
    corvane::ZoneRecord& zone = project().zones[1];
    // Kriging at display ratio 10: a 3200 x 2400 raster that takes seconds.
    zone.modeSimulated = 1;
    project().header.displayScale[5] = 80;
    corvane::ZoneGrid before;
    before.cols = before.rows = 2;
    before.data = {1, 2, 3, 4};
    zone.grid2 = before;
    std::vector<int> progress;
    QObject::connect(doc(), &CCorvaneDoc::ProgressChanged, doc(),
                     [&](int p) { progress.push_back(p); });
    ShowItems({DisplayItem::SimulatedSpectrum});
    CDrawView* chart = Chart(DisplayItem::SimulatedSpectrum);
    ASSERT_TRUE(chart->IsComputing());
    QTest::qWait(50);

    prompts.answers = {Answer::No};
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    EXPECT_EQ(prompts.questions, (std::vector<QString>{QStringLiteral("是否中止计算？")}));
    EXPECT_EQ(chart->pointer().marker, (corvane::IntPoint{30, 40}));
    EXPECT_TRUE(chart->IsComputing());

    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(chart, Qt::Key_Escape);
    while (chart->IsComputing() && timer.elapsed() < 10000) {
        QTest::qWait(2);
    }
    EXPECT_FALSE(chart->IsComputing());
    EXPECT_EQ(zone.grid2, before);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 0);
    EXPECT_FALSE(chart->model().raster);
}

TEST_F(ChartInteraction, TheLegendOpensItsMenuOnlyWhenReleasedOnIt) {
    OpenSample();
    ShowItems({DisplayItem::ContourMap, DisplayItem::ZoneSpectrum, DisplayItem::SimulatedSpectrum});
    WaitIdle();
    Activate(DisplayItem::SimulatedSpectrum);
    CDrawViewM* f = Frame(DisplayItem::SimulatedSpectrum);
    QTest::mouseMove(f, LegendCentre(f));
    EXPECT_EQ(f->legendState(), render::LegendState::Hot);
    QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, LegendCentre(f));
    EXPECT_EQ(f->legendState(), render::LegendState::Pressed);
    QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(f->legendState(), render::LegendState::Normal);
    ClickFrame(f, LegendCentre(f), LegendCentre(f));
    Activate(DisplayItem::ZoneSpectrum);
    ClickFrame(Frame(DisplayItem::ZoneSpectrum), LegendCentre(Frame(DisplayItem::ZoneSpectrum)),
               LegendCentre(Frame(DisplayItem::ZoneSpectrum)));
    Activate(DisplayItem::ContourMap);
    ClickFrame(Frame(DisplayItem::ContourMap), LegendCentre(Frame(DisplayItem::ContourMap)),
               LegendCentre(Frame(DisplayItem::ContourMap)));
    EXPECT_EQ(menus, (std::vector<std::vector<int>>{
                         {32772, 32774}, {32772, 32773, 32774}, {32772, 32773}}));
}

TEST_F(ChartInteraction, ANewColourSchemeIsStoredAndMarksTheProjectModified) {
    OpenSample();
    ShowItems({DisplayItem::SimulatedSpectrum});
    WaitIdle();
    OnDialog<CSetColorDlg>([](CSetColorDlg& d) {
        EXPECT_EQ(d.selected(), 6);
        d.resize(d.size());
        d.show();
        // The dialog's own mouse events, as its window would get them.
        const QPointF at = d.swatch(3).center();
        QMouseEvent move(QEvent::MouseMove, at, d.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &move);
        EXPECT_EQ(d.hot(), 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, d.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &press);
        EXPECT_EQ(d.selected(), 3);
        return static_cast<int>(QDialog::Accepted);
    });
    LegendCommand(DisplayItem::SimulatedSpectrum, 32772);
    WaitIdle();
    EXPECT_EQ(project().zones[0].schemeSimulated, 3);
    EXPECT_TRUE(doc()->IsModified());
    const CDrawView* chart = Chart(DisplayItem::SimulatedSpectrum);
    EXPECT_EQ(chart->model().scheme, 3);
    const float v = chart->model().raster->Row(0)[0];
    EXPECT_EQ(chart->image().pixel(0, 0) & 0xFFFFFF,
              corvane::PixelOf(corvane::SimulatedColour(v, true, 3, true)) & 0xFFFFFF);
}

TEST_F(ChartInteraction, EditedContourValuesAndSegmentsAreStoredAndDrawn) {
    OpenSample();
    ShowItems({DisplayItem::ContourMap, DisplayItem::ZoneSpectrum});
    WaitIdle();
    Activate(DisplayItem::ContourMap);
    OnDialog<CEditContourLevelDlg>([this](CEditContourLevelDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置等值线值"));
        EXPECT_EQ(d.minLabel()->text(), QStringLiteral("-400.000000"));
        EXPECT_EQ(d.list()->count(), 5);  // the automatic levels every 100 mV
        QTest::mouseClick(d.deleteAllButton(), Qt::LeftButton);
        TypeInto(d.addEdit(), QStringLiteral("-250"));
        QTest::mouseClick(d.addButton(), Qt::LeftButton);
        TypeInto(d.addEdit(), QStringLiteral("-212.5"));
        QTest::mouseClick(d.addButton(), Qt::LeftButton);
        TypeInto(d.addEdit(), QStringLiteral("20"));
        QTest::mouseClick(d.addButton(), Qt::LeftButton);  // outside -400 .. 0
        EXPECT_EQ(d.list()->item(1)->text(), QStringLiteral("-212.500"));
        EXPECT_EQ(prompts.messages.back(), QStringLiteral("数据超出范围"));
        return static_cast<int>(QDialog::Accepted);
    });
    LegendCommand(DisplayItem::ContourMap, 32773);
    EXPECT_EQ(project().zones[0].contourLevels, (std::vector<float>{-250.0f, -212.5f}));
    EXPECT_EQ(Chart(DisplayItem::ContourMap)->model().levels,
              (std::vector<float>{-250.0f, -212.5f}));
    EXPECT_FALSE(Chart(DisplayItem::ContourMap)->model().contour->Lines().empty());
    EXPECT_TRUE(doc()->IsModified());

    Activate(DisplayItem::ZoneSpectrum);
    OnDialog<CEditContourLevelDlg>([this](CEditContourLevelDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置等值区分段"));
        EXPECT_EQ(d.groupText(), QStringLiteral("等值区分段"));
        TypeInto(d.minEdit(), QStringLiteral("-400"));
        TypeInto(d.maxEdit(), QStringLiteral("0"));
        TypeInto(d.intervalEdit(), QStringLiteral("-100"));
        QTest::mouseClick(d.generateButton(), Qt::LeftButton);
        EXPECT_EQ(prompts.messages.back(), QStringLiteral("数据输入不对"));
        TypeInto(d.intervalEdit(), QStringLiteral("200"));
        QTest::mouseClick(d.generateButton(), Qt::LeftButton);
        EXPECT_EQ(d.list()->count(), 3);
        return static_cast<int>(QDialog::Accepted);
    });
    LegendCommand(DisplayItem::ZoneSpectrum, 32773);
    WaitIdle();
    EXPECT_EQ(project().zones[0].segments, (std::vector<float>{-400.0f, -200.0f, 0.0f}));
    EXPECT_EQ(Chart(DisplayItem::ZoneSpectrum)->model().levels, project().zones[0].segments);
}

TEST_F(ChartInteraction, ChoosingKrigingRecomputesTheRaster) {
    OpenSample();
    ShowItems({DisplayItem::ZoneSpectrum});
    WaitIdle();
    const corvane::ZoneGrid idw = project().zones[0].grid1;
    ASSERT_FALSE(idw.Empty());
    OnDialog<CDlgInterpol>([](CDlgInterpol& d) {
        EXPECT_TRUE(d.idwButton()->isChecked());
        d.krigingButton()->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    });
    LegendCommand(DisplayItem::ZoneSpectrum, 32774);
    EXPECT_EQ(project().zones[0].modeZone, 1);
    EXPECT_TRUE(doc()->IsModified());
    WaitIdle();
    EXPECT_EQ(Chart(DisplayItem::ZoneSpectrum)->model().method, 1);
    EXPECT_EQ(project().zones[0].grid1.cols, idw.cols);
    EXPECT_NE(project().zones[0].grid1, idw);
}

TEST_F(ChartInteraction, AStoredRasterIsReusedAtItsOwnSizeOnly) {
    OpenSample();
    ShowItems({DisplayItem::ZoneSpectrum});
    WaitIdle();
    CDrawView* chart = Chart(DisplayItem::ZoneSpectrum);
    corvane::ZoneGrid marked = project().zones[0].grid1;
    std::fill(marked.data.begin(), marked.data.end(), -390.0f);
    project().zones[0].grid1 = marked;
    // A zone switch and back takes the stored raster of this size.
    doc()->SelectZone(1);
    WaitIdle();
    doc()->SelectZone(0);
    WaitIdle();
    EXPECT_EQ(*chart->model().raster, marked);
    // A refresh from the menu too; a rebuild computes afresh.
    menuChoice = 32775;
    QTest::mouseClick(chart->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    WaitIdle();
    EXPECT_EQ(*chart->model().raster, marked);
    menuChoice = 32776;
    QTest::mouseClick(chart->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    WaitIdle();
    EXPECT_NE(*chart->model().raster, marked);
    EXPECT_EQ(project().zones[0].grid1, *chart->model().raster);
    EXPECT_EQ(menus.back(), (std::vector<int>{32775, 32776, 32797}));
    // A stored raster of another display ratio is computed afresh.
    project().zones[0].grid1 = marked;
    project().zones[0].grid1.cols = marked.rows;
    project().zones[0].grid1.rows = marked.cols;
    doc()->SelectZone(1);
    WaitIdle();
    doc()->SelectZone(0);
    WaitIdle();
    EXPECT_EQ(chart->model().raster->cols, marked.cols);
    EXPECT_NE(chart->model().raster->data, marked.data);
}

TEST_F(ChartInteraction, ThePointMenuAndDoubleClickReachThePointCommands) {
    OpenSample();
    WaitIdle();
    Activate(DisplayItem::DataArray);
    CDrawView* chart = Chart(DisplayItem::DataArray);
    // A double click on point 1 opens it for editing.
    prompts.pointDialogs.push_back(EnterPoint(-321, 0, 0));
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, At(chart, 16 + 4, 4));
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, At(chart, 16 + 4, 4));
    ASSERT_EQ(prompts.pointDialogOpenedWith.size(), 1u);
    EXPECT_EQ(prompts.pointDialogOpenedWith[0].x, 20);
    WaitIdle();
    EXPECT_EQ(project().zones[0].points[1].potential, -321);
    // The right-click menu deletes the selected point.
    const int count = project().zones[0].PointCount();
    prompts.answers = {Answer::Yes};
    menuChoice = 32787;
    QTest::mouseClick(chart->viewport(), Qt::RightButton, Qt::NoModifier, At(chart, 16 + 4, 4));
    WaitIdle();
    EXPECT_EQ(menus.back(), (std::vector<int>{32788, 32786, 32787, 32797}));
    EXPECT_EQ(project().zones[0].PointCount(), count - 1);
}

TEST_F(ChartInteraction, ALargeImageIsFilledOnTheWorkerWithTheStatusSaid) {
    OpenSample();
    WaitIdle();
    std::vector<QString> status;
    QObject::connect(doc(), &CCorvaneDoc::StatusTextChanged, doc(),
                     [&](const QString& text) { status.push_back(text); });
    // A point 80 m away: the data charts grow to 6416 x 6416 pixels.
    prompts.pointDialogs.push_back(EnterPoint(-100, 8000, 8000));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kAddPoint));
    EXPECT_TRUE(doc()->busy());
    WaitIdle();
    EXPECT_EQ(Chart(DisplayItem::DataIcons)->image().size(), QSize(6416, 6416));
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status.front(), QStringLiteral("申请大块存储区..."));
    EXPECT_EQ(status.back(), QString());
    EXPECT_EQ(frame()->messagePane()->text(), QStringLiteral("就绪"));
}

TEST_F(ChartInteraction, AZoneTooLargeToDrawIsRefusedOnceAndShownEmpty) {
    OpenSample();
    WaitIdle();
    // A damaged position 20 km along the member.
    project().zones[0].points[0].x = 2'000'000;
    doc()->updateKind = CCorvaneDoc::kDataChanged;
    doc()->UpdateAllViewsAndToolbar();
    WaitIdle();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("超出")));
    for (DisplayItem item :
         {DisplayItem::DataIcons, DisplayItem::DataArray, DisplayItem::DataSpectrum}) {
        EXPECT_FALSE(Chart(item)->HasZone());
        EXPECT_EQ(Chart(item)->refusal(), prompts.messages[0]);
        EXPECT_TRUE(Chart(item)->model().cells().empty());
    }
    // Another zone draws again.
    doc()->SelectZone(1);
    WaitIdle();
    EXPECT_TRUE(Chart(DisplayItem::DataIcons)->HasZone());
    EXPECT_TRUE(Chart(DisplayItem::DataIcons)->refusal().isEmpty());
}

}  // namespace
}  // namespace guitest
