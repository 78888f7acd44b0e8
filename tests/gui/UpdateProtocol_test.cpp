#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeWidget>
#include <thread>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "platform/FileUtil.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgPrmter.h"

namespace guitest {
namespace {

// What a view finds in the document while it is being updated.
struct Seen {
    int kind;
    int fromView;
    int zone;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{kind " << s.kind << ", fromView " << s.fromView << ", zone " << s.zone << "}";
}

TEST_F(ShellTest, WhatAViewSeesInsideAnUpdate) {
    std::vector<Seen> seen;
    QObject::connect(doc(), &CCorvaneDoc::ViewsUpdated, [&] {
        seen.push_back({doc()->updateKind, doc()->updateFromView, doc()->currentZone()});
    });
    // Each step's update, and 0 in both flags once it is over.
    auto step = [&](const char* what, const Seen& expected) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), expected);
        EXPECT_EQ(doc()->updateKind, 0);
        EXPECT_EQ(doc()->updateFromView, 0);
        seen.clear();
    };
    OpenSample();
    step("open", {1, 0, 0});
    ClickRow(frame()->workSpace()->zoneList(), 2);
    step("a zone picked in the list", {2, 1, 2});
    prompts.pointDialogs.push_back(EnterPoint(-100, 8000, 8000));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kAddPoint));
    step("add point", {1, 0, 2});
    WaitIdle();  // the far point makes a large chart image, drawn on a worker

    // The readout bar's value of the selected point.
    doc()->SelectPoint(0);
    QTreeWidgetItem* row = frame()->workSpace()->zoneList()->topLevelItem(2);
    ASSERT_TRUE(doc()->EditSelectedPointValue(-123));
    step("value edited in a chart", {1, 1, 2});
    EXPECT_EQ(project().zones[2].points[0].potential, -123);
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(frame()->workSpace()->zoneList()->topLevelItem(2), row) << "rows kept";
    WaitIdle();
    EXPECT_FALSE(doc()->EditSelectedPointValue(-123)) << "the same value";
    EXPECT_TRUE(seen.empty());

    QLineEdit* temperature = frame()->workSpace()->parametersPanel()->temperatureEdit();
    temperature->setFocus();
    TypeInto(temperature, QStringLiteral("25"));
    frame()->memberNameBox()->setFocus();
    step("zone parameters", {1, 0, 2});

    doc()->SetBusy(true);
    EXPECT_FALSE(doc()->EditSelectedPointValue(-99));
    EXPECT_EQ(project().zones[2].points[0].potential, -123);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ShellTest, DisplayRatioIsStoredInTheProject) {
    ASSERT_TRUE(doc()->SetDisplayRatio(3, 5));
    EXPECT_EQ(project().header.displayScale[3], 40);
    EXPECT_FALSE(doc()->IsModified()) << "no zones: nothing to save";
    OpenSample();
    ASSERT_TRUE(doc()->SetDisplayRatio(5, 2));
    EXPECT_EQ(project().header.displayScale[5], 16);
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_FALSE(doc()->SetDisplayRatio(5, 0));
    EXPECT_FALSE(doc()->SetDisplayRatio(5, 11));
    doc()->SetBusy(true);
    EXPECT_FALSE(doc()->SetDisplayRatio(5, 9));
    EXPECT_EQ(project().header.displayScale[5], 16);
}

// Save bitmap copies the rectangle the chart frame put there, not the page.
TEST_F(ShellTest, SaveBitmapCapturesTheRectangleTheChartFrameSet) {
    OpenSample();
    QTest::qWait(1);
    doc()->captureRect = QRect(12, 100, 50, 40);
    const QString target = dir.filePath(QStringLiteral("part.bmp"));
    prompts.fileNames = {target};
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSaveBitmap));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(corvane::ReadWholeFile(QFile::encodeName(target).toStdString(), bytes));
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(bytes[18] | (bytes[19] << 8), 50);
    EXPECT_EQ(bytes[22] | (bytes[23] << 8), 40);
}

// "就绪" stays in the message pane: a menu hint covers it for a while, a
// computation replaces it (also from its worker) until it says "ready" again.
TEST_F(ShellTest, TheMessagePaneShowsReadyAfterEveryOtherMessage) {
    QLabel* pane = frame()->messagePane();
    EXPECT_EQ(pane->text(), QStringLiteral("就绪"));
    EXPECT_TRUE(pane->isVisible());
    QStatusTipEvent hint(QStringLiteral("保存文件"));
    QApplication::sendEvent(frame(), &hint);
    EXPECT_EQ(frame()->statusBar()->currentMessage(), QStringLiteral("保存文件"));
    EXPECT_FALSE(pane->isVisible());
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(frame(), &gone);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->text(), QStringLiteral("就绪"));

    std::thread worker([this] { doc()->ShowStatusText(QStringLiteral("申请大块存储区...")); });
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(pane->text(), QStringLiteral("申请大块存储区..."), 5000);
    doc()->ShowStatusText(QString());
    QTRY_COMPARE_WITH_TIMEOUT(pane->text(), QStringLiteral("就绪"), 5000);
}

}  // namespace
}  // namespace guitest
