#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgPrmter.h"
#include "workspace/DlgResult.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;

// The small beam's first zone is the current one after opening.
class EditingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        OpenSample("small-beam.xsy");
    }
    corvane::ZoneRecord& zone() const { return *doc()->CurrentZone(); }
    QString PointCountCell() const {
        QTreeWidget* list = frame()->workSpace()->zoneList();
        return list->topLevelItem(doc()->currentZone())->text(2);
    }
    DlgPrmter* panel() const { return frame()->workSpace()->parametersPanel(); }
};

TEST_F(EditingTest, AddPointAtAnEmptyPlaceAppends) {
    const int before = zone().PointCount();
    prompts.pointDialogs.push_back(EnterPoint(-321, 8000, 8000));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kAddPoint));
    ASSERT_EQ(zone().PointCount(), before + 1);
    EXPECT_EQ(zone().points.back(), (corvane::PointRecord{8000, 8000, -321}));
    EXPECT_EQ(PointCountCell(), QString::number(before + 1));
    EXPECT_TRUE(doc()->IsModified());
    // The dialog opened with zeros and the zone's spacings.
    ASSERT_EQ(prompts.pointDialogOpenedWith.size(), 1u);
    const PointDialogData& opened = prompts.pointDialogOpenedWith[0];
    EXPECT_EQ(opened.potential, 0);
    EXPECT_EQ(opened.x, 0);
    EXPECT_EQ(opened.spacingX, zone().spacingX);
    EXPECT_TRUE(opened.positionEditable);
}

TEST_F(EditingTest, AddPointAtAnOccupiedPlaceAsksYesNoCancel) {
    const corvane::PointRecord taken = zone().points[3];
    const std::vector<corvane::PointRecord> original = zone().points;
    const int count = zone().PointCount();

    // No reopens the dialog with the values just entered; Cancel then ends it.
    prompts.pointDialogs.push_back(EnterPoint(-777, taken.x, taken.y));
    prompts.pointDialogs.push_back([](DlgNewPoint&) { return true; });
    prompts.answers = {Answer::No, Answer::Cancel};
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kAddPoint));
    ASSERT_EQ(prompts.pointDialogOpenedWith.size(), 2u);
    EXPECT_EQ(prompts.pointDialogOpenedWith[1].potential, -777);
    EXPECT_EQ(prompts.pointDialogOpenedWith[1].x, taken.x);
    EXPECT_EQ(prompts.pointDialogOpenedWith[1].y, taken.y);
    EXPECT_EQ(prompts.questions.at(0),
              QStringLiteral("新建测点与已有测点位置相同，是否覆盖已有测点？"));
    EXPECT_EQ(zone().points, original);
    EXPECT_FALSE(doc()->IsModified());

    // Yes overwrites every point at that place, a duplicate included.
    zone().points.push_back({taken.x, taken.y, 5});
    prompts.pointDialogs.push_back(EnterPoint(-777, taken.x, taken.y));
    prompts.answers = {Answer::Yes};
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kAddPoint));
    EXPECT_EQ(zone().PointCount(), count + 1);
    EXPECT_EQ(zone().points[3].potential, -777);
    EXPECT_EQ(zone().points.back().potential, -777);
    EXPECT_TRUE(doc()->IsModified());
}

TEST_F(EditingTest, PointDialogRangesAndSpinStepping) {
    PointDialogData data;
    data.x = 45;
    data.spacingX = 20;
    data.spacingY = 0;
    DlgNewPoint dialog(data, prompts);
    EXPECT_EQ(dialog.xSpin()->minimum(), 2);  // 45 / 20
    EXPECT_EQ(dialog.xSpin()->maximum(), 450);
    EXPECT_EQ(dialog.ySpin()->maximum(), 9000);
    dialog.xSpin()->setValue(7);
    EXPECT_EQ(dialog.xEdit()->text(), QStringLiteral("140"));

    TypeInto(dialog.potentialEdit(), QStringLiteral("-1001"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("-1000")));

    data.positionEditable = false;
    DlgNewPoint locked(data, prompts);
    EXPECT_FALSE(locked.xSpin()->isEnabled());
    EXPECT_FALSE(locked.ySpin()->isEnabled());
}

// What the user types first replaces the value shown; when a point is
// edited, a position out of the typed range (from a file) is no obstacle.
TEST_F(EditingTest, PointDialogTypingReplacesTheValueAndEditSkipsThePosition) {
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit" : "add");
        PointDialogData data;
        data.potential = -250;
        data.x = editing ? 9500 : 0;
        data.positionEditable = !editing;
        DlgNewPoint dialog(data, prompts);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-300"));
        EXPECT_EQ(dialog.potentialEdit()->text(), QStringLiteral("-300"));
        EXPECT_EQ(dialog.xEdit()->isReadOnly(), editing);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Data().potential, -300);
        EXPECT_EQ(dialog.Data().x, data.x);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditingTest, EditAndDeleteNeedASelectedPointAndMoreThanOne) {
    EXPECT_FALSE(frame()->FindAction(cmd::kEditPoint)->isEnabled());
    doc()->SelectPoint(2);
    EXPECT_TRUE(frame()->FindAction(cmd::kEditPoint)->isEnabled());
    EXPECT_TRUE(frame()->FindAction(cmd::kDeletePoint)->isEnabled());

    // Edit changes the potential only; the position is shown, not asked.
    const corvane::PointRecord before = zone().points[2];
    prompts.pointDialogs.push_back([](DlgNewPoint& d) {
        EXPECT_FALSE(d.xSpin()->isEnabled());
        EXPECT_TRUE(d.xEdit()->isReadOnly());
        EXPECT_TRUE(d.yEdit()->isReadOnly());
        TypeInto(d.potentialEdit(), QStringLiteral("-499"));
        return true;
    });
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kEditPoint));
    EXPECT_EQ(zone().points[2], (corvane::PointRecord{before.x, before.y, -499}));

    // Delete asks; No keeps the point, Yes removes it.
    const int count = zone().PointCount();
    prompts.answers = {Answer::No, Answer::Yes};
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kDeletePoint));
    EXPECT_EQ(zone().PointCount(), count);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kDeletePoint));
    EXPECT_EQ(prompts.questions.back(), QStringLiteral("是否删除当前数据?"));
    EXPECT_EQ(zone().PointCount(), count - 1);
    EXPECT_EQ(zone().currentPoint, -1);
    EXPECT_EQ(PointCountCell(), QString::number(count - 1));
    EXPECT_FALSE(frame()->FindAction(cmd::kDeletePoint)->isEnabled());

    // A zone with one point offers neither.
    zone().points.resize(1);
    doc()->SelectPoint(0);
    EXPECT_FALSE(frame()->FindAction(cmd::kEditPoint)->isEnabled());
    EXPECT_FALSE(frame()->FindAction(cmd::kDeletePoint)->isEnabled());
    doc()->OnDeletePoint();
    EXPECT_EQ(zone().PointCount(), 1);
}

TEST_F(EditingTest, SpacingChangeRescalesPositions) {
    zone().points[0] = {45, 40, -300};
    ASSERT_EQ(zone().spacingX, 20);
    const int y1 = zone().points[1].y;
    panel()->spacingXEdit()->setFocus();
    TypeInto(panel()->spacingXEdit(), QStringLiteral("10"));
    panel()->nameEdit()->setFocus();  // focus leaves the edit: the panel applies
    EXPECT_EQ(zone().spacingX, 10);
    EXPECT_EQ(zone().points[0].x, 22);
    EXPECT_EQ(zone().points[0].y, 40);
    EXPECT_EQ(zone().points[1].y, y1);
    EXPECT_TRUE(doc()->IsModified());

    // Out of range: the message, and nothing stored.
    panel()->spacingXEdit()->setFocus();
    TypeInto(panel()->spacingXEdit(), QStringLiteral("0"));
    panel()->nameEdit()->setFocus();
    EXPECT_EQ(zone().spacingX, 10);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_TRUE(prompts.messages.back().contains(QStringLiteral("1000")));
}

TEST_F(EditingTest, SwitchingToGradientSetsTheRangeAndEmptiesSegments) {
    zone().segments = {-100.0f, -200.0f, -300.0f};
    ASSERT_TRUE(zone().IsPotentialTest());
    QTest::keyClick(panel()->testTypeBox(), Qt::Key_Down);
    EXPECT_EQ(zone().testType, corvane::kGradientTest);
    EXPECT_EQ(zone().rangeHigh, 250);
    EXPECT_EQ(zone().rangeLow, 50);
    EXPECT_EQ(zone().SegmentCount(), 0);
    EXPECT_EQ(frame()->workSpace()->resultPanel()->cell(0, 0)->text(), QStringLiteral("小于150"));

    // An edit's apply keeps the segments.
    zone().segments = {1.0f};
    panel()->nameEdit()->setFocus();
    TypeInto(panel()->nameEdit(), QStringLiteral("新测区"));
    panel()->descEdit()->setFocus();
    EXPECT_EQ(zone().zoneName.Utf8(), "新测区");
    EXPECT_EQ(zone().SegmentCount(), 1);
    EXPECT_EQ(frame()->workSpace()->zoneList()->topLevelItem(0)->text(1), QStringLiteral("新测区"));
}

TEST_F(EditingTest, MemberDialogClampsTheDateAndStoresOnOk) {
    project().header.member.testYear = 2040;
    project().header.member.testMonth = 5;
    project().header.member.testDay = 10;
    QDate shown;
    prompts.memberDialog = [&](DlgCompMess& d) {
        shown = d.dateEdit()->date();
        TypeInto(d.nameEdit(), QStringLiteral("新构件"));
        return true;
    };
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kMemberInfo));
    EXPECT_EQ(shown, QDate(1971, 5, 10));
    EXPECT_EQ(project().header.member.memberName.Utf8(), "新构件");
    EXPECT_EQ(project().header.member.testYear, 1971);
    EXPECT_EQ(frame()->memberNameBox()->text(), QStringLiteral("新构件"));
    EXPECT_TRUE(doc()->IsModified());

    doc()->SetModifiedFlag(false);
    prompts.memberDialog = [](DlgCompMess& d) {
        TypeInto(d.nameEdit(), QStringLiteral("不要"));
        return false;
    };
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kMemberInfo));
    EXPECT_EQ(project().header.member.memberName.Utf8(), "新构件");
    EXPECT_FALSE(doc()->IsModified());
}

}  // namespace
}  // namespace guitest
