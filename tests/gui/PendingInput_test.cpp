#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "document/ProjectFile.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgPrmter.h"
#include "workspace/DlgResult.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;

class PendingInputTest : public ShellTest {
protected:
    QString OpenCopy() {
        const QString copy = dir.filePath(QStringLiteral("deck.xsy"));
        EXPECT_TRUE(QFile::copy(Example("bridge-deck.xsy"), copy));
        EXPECT_TRUE(doc()->OpenDocumentFile(copy));
        return copy;
    }
    corvane::Project Reload(const QString& path) {
        corvane::Project back;
        EXPECT_EQ(corvane::LoadProjectFile(QFile::encodeName(path).toStdString(), back),
                  corvane::LoadStatus::Ok);
        return back;
    }
    DlgPrmter* panel() const { return frame()->workSpace()->parametersPanel(); }
    QTreeWidget* list() const { return frame()->workSpace()->zoneList(); }
    int HighlightedRow() const {
        const QList<QTreeWidgetItem*> selected = list()->selectedItems();
        return selected.size() == 1 ? list()->indexOfTopLevelItem(selected.first()) : -1;
    }
    // Lets the event loop run once, as it does between two actions of a user.
    static void NextUserAction() { QTest::qWait(1); }
};

// Commands reached by a shortcut or a tool-bar button act on what is being
// typed, as closing does.
TEST_F(PendingInputTest, ShortcutsAndToolBarButtonsCommitTheFieldBeingTyped) {
    const QString copy = OpenCopy();
    QLineEdit* box = frame()->memberNameBox();
    box->setFocus();
    TypeInto(box, QStringLiteral("新构件名"));
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_FALSE(frame()->isWindowModified());
    EXPECT_EQ(Reload(copy).header.member.memberName.Utf8(), "新构件名");

    QLineEdit* temperature = panel()->temperatureEdit();
    temperature->setFocus();
    TypeInto(temperature, QStringLiteral("31"));
    QWidget* saveButton = frame()->toolBar()->widgetForAction(frame()->FindAction(cmd::kSave));
    QTest::mouseClick(saveButton, Qt::LeftButton);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(Reload(copy).zones[0].temperature, 31);

    // New asks about the zone name just typed instead of dropping it.
    QLineEdit* name = panel()->nameEdit();
    name->setFocus();
    TypeInto(name, QStringLiteral("新测区"));
    prompts.answers = {Answer::Cancel};
    QTest::keyClick(name, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], QStringLiteral("是否保存对“deck.xsy”的更改？"));
    EXPECT_EQ(doc()->ZoneCount(), 5);
    EXPECT_EQ(project().zones[0].zoneName.Utf8(), "新测区");
}

// A command that a later part of the program hands to the frame gets the
// same: the ticks and the typed field are in the zones when it runs, and it
// keeps its own enable rule.
TEST_F(PendingInputTest, HandedOverCommandsSeeCommittedInputAndKeepTheirRule) {
    int ticked = -1;
    std::string desc;
    frame()->SetCommandHandler(
        cmd::kPrint,
        [&] {
            ticked = project().zones[2].ticked;
            desc = project().zones[0].zoneDesc.Utf8();
        },
        EnableRule::HasZones);
    EXPECT_FALSE(frame()->FindAction(cmd::kPrint)->isEnabled());
    OpenSample();
    list()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    QLineEdit* descEdit = panel()->descEdit();
    descEdit->setFocus();
    TypeInto(descEdit, QStringLiteral("北侧"));
    QTest::keyClick(descEdit, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(desc, "北侧");
    // Printing needs zones but not an idle document.
    doc()->SetBusy(true);
    EXPECT_TRUE(frame()->FindAction(cmd::kPrint)->isEnabled());
    EXPECT_FALSE(frame()->FindAction(cmd::kSave)->isEnabled());
}

TEST_F(PendingInputTest, AnOutOfRangeEntryKeepsTheFocusUntilCorrectedOrEsc) {
    OpenSample();
    QLineEdit* x = panel()->spacingXEdit();
    x->setFocus();
    TypeInto(x, QStringLiteral("0"));
    panel()->nameEdit()->setFocus();  // Tab or a click elsewhere
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], QStringLiteral("请输入一个介于1和1000之间的整数。"));
    EXPECT_EQ(QApplication::focusWidget(), x);
    EXPECT_EQ(project().zones[0].spacingX, 20);
    NextUserAction();

    // A click on another zone is refused with one message, not two.
    ClickRow(list(), 2);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(doc()->currentZone(), 0);
    EXPECT_EQ(HighlightedRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), x);
    EXPECT_EQ(x->text(), QStringLiteral("0"));
    NextUserAction();

    // So is a command.
    QTest::keyClick(x, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.fileCaptions.empty());
    NextUserAction();

    // Esc puts the stored value back, and the focus may go.
    QTest::keyClick(x, Qt::Key_Escape);
    EXPECT_EQ(x->text(), QStringLiteral("20"));
    panel()->nameEdit()->setFocus();
    EXPECT_EQ(prompts.messages.size(), 3u);
    EXPECT_FALSE(doc()->IsModified());

    // Corrected, it applies.
    x->setFocus();
    TypeInto(x, QStringLiteral("10"));
    panel()->nameEdit()->setFocus();
    EXPECT_EQ(project().zones[0].spacingX, 10);
    EXPECT_EQ(prompts.messages.size(), 3u);
}

// After every apply the panel shows what the zone holds.
TEST_F(PendingInputTest, ThePanelShowsWhatTheZoneHolds) {
    OpenSample();
    // A value out of range that came with the file does not block other edits.
    project().zones[0].temperature = 150;
    doc()->UpdateAllViewsAndToolbar();
    QLineEdit* name = panel()->nameEdit();
    name->setFocus();
    TypeInto(name, QStringLiteral("甲"));
    frame()->memberNameBox()->setFocus();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(project().zones[0].zoneName.Utf8(), "甲");
    EXPECT_EQ(project().zones[0].temperature, 150);
    EXPECT_EQ(panel()->temperatureEdit()->text(), QStringLiteral("150"));

    // "020" is stored as 20 and shown so.
    QLineEdit* y = panel()->spacingYEdit();
    y->setFocus();
    TypeInto(y, QStringLiteral("020"));
    name->setFocus();
    EXPECT_EQ(y->text(), QStringLiteral("20"));

    // While a computation runs nothing is stored, and the panel says so.
    doc()->SetBusy(true);
    y->setFocus();
    TypeInto(y, QStringLiteral("40"));
    name->setFocus();
    EXPECT_EQ(project().zones[0].spacingY, 20);
    EXPECT_EQ(y->text(), QStringLiteral("20"));
    QTest::keyClick(panel()->testTypeBox(), Qt::Key_Down);
    EXPECT_TRUE(project().zones[0].IsPotentialTest());
    EXPECT_EQ(panel()->testTypeBox()->currentIndex(), 0);
}

TEST_F(PendingInputTest, WithoutACurrentZoneThePanelsAreEmptyAndDisabled) {
    OpenSample();
    ASSERT_TRUE(panel()->isEnabled());
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kFileNew));
    DlgResult* result = frame()->workSpace()->resultPanel();
    auto expectEmpty = [&] {
        EXPECT_FALSE(panel()->isEnabled());
        for (QLineEdit* e : {panel()->nameEdit(), panel()->descEdit(), panel()->spacingXEdit(),
                             panel()->spacingYEdit(), panel()->temperatureEdit()}) {
            EXPECT_TRUE(e->text().isEmpty());
        }
        EXPECT_EQ(panel()->testTypeBox()->currentIndex(), -1);
        EXPECT_FALSE(result->isEnabled());
        EXPECT_TRUE(result->pointTotalLabel()->text().isEmpty());
        EXPECT_TRUE(result->meanLabel()->text().isEmpty());
        EXPECT_TRUE(result->cell(0, 1)->text().isEmpty());
    };
    expectEmpty();

    // A damaged file lists what was read, with no zone current.
    QFile sample(Example("bridge-deck.xsy"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();
    const QString damaged = dir.filePath(QStringLiteral("damaged.xsy"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(whole.left(
        static_cast<qsizetype>(corvane::kHeaderSize + 300 * corvane::kPointSize + 2000)));
    out.close();
    EXPECT_FALSE(doc()->OpenDocumentFile(damaged));
    ASSERT_GE(list()->topLevelItemCount(), 1);
    expectEmpty();
    EXPECT_EQ(HighlightedRow(), -1);

    // A click on a row makes it current and fills the panels.
    ClickRow(list(), 0);
    EXPECT_EQ(doc()->currentZone(), 0);
    EXPECT_TRUE(panel()->isEnabled());
    EXPECT_EQ(panel()->nameEdit()->text(), QStringLiteral("A1区"));
    EXPECT_EQ(result->pointTotalLabel()->text(), QStringLiteral("300"));
}

// Whatever the click, the highlighted row is the current zone.
TEST_F(PendingInputTest, TheHighlightedRowIsAlwaysTheCurrentZone) {
    OpenSample();
    ClickRow(list(), 2);
    EXPECT_EQ(doc()->currentZone(), 2);
    EXPECT_EQ(HighlightedRow(), 2);

    const QRect last = list()->visualItemRect(list()->topLevelItem(4));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      QPoint(last.center().x(), last.bottom() + 30));
    EXPECT_EQ(HighlightedRow(), 2);
    ClickRow(list(), 2, Qt::ControlModifier);
    EXPECT_EQ(HighlightedRow(), 2);
    ClickRow(list(), 3, Qt::ControlModifier);
    EXPECT_EQ(HighlightedRow(), doc()->currentZone());

    const int current = doc()->currentZone();
    doc()->SetBusy(true);
    ClickRow(list(), 0);
    EXPECT_EQ(doc()->currentZone(), current);
    EXPECT_EQ(HighlightedRow(), current);
}

}  // namespace
}  // namespace guitest
