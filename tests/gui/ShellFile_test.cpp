#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgPrmter.h"
#include "workspace/DlgResult.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;

class ShellFileTest : public ShellTest {
protected:
    QTreeWidget* list() const { return frame()->workSpace()->zoneList(); }
    void ClickRow(int row) { guitest::ClickRow(list(), row); }
    void ClickTick(int row) {
        QTreeWidgetItem* item = list()->topLevelItem(row);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

TEST_F(ShellFileTest, OpeningListsZonesWithTicksAndSelectsTheFirst) {
    OpenSample();
    ASSERT_EQ(list()->topLevelItemCount(), 5);
    const char* names[] = {"A1区", "B2区", "C3区", "D4区", "E5区"};
    const char* counts[] = {"300", "1200", "160", "0", "80"};
    const Qt::CheckState ticks[] = {Qt::Checked, Qt::Checked, Qt::Unchecked, Qt::Unchecked,
                                    Qt::Checked};
    for (int i = 0; i < 5; ++i) {
        QTreeWidgetItem* item = list()->topLevelItem(i);
        EXPECT_EQ(item->text(0), QString::number(i + 1));
        EXPECT_EQ(item->text(1), QString::fromUtf8(names[i]));
        EXPECT_EQ(item->text(2), QString::fromUtf8(counts[i]));
        EXPECT_EQ(item->checkState(0), ticks[i]) << i;
    }
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().first(), list()->topLevelItem(0));
    EXPECT_EQ(doc()->currentZone(), 0);
    EXPECT_EQ(frame()->windowTitle(),
              QStringLiteral("bridge-deck.xsy[*] - Halvik电磁法检测分析软件"));
    EXPECT_EQ(frame()->memberNameBox()->text(), QStringLiteral("滨江大桥3#跨桥面板"));
    EXPECT_EQ(frame()->recentFiles().value(0),
              QFileInfo(Example("bridge-deck.xsy")).absoluteFilePath());
    // The panels show the current zone.
    EXPECT_EQ(frame()->workSpace()->parametersPanel()->nameEdit()->text(), QStringLiteral("A1区"));
    EXPECT_EQ(frame()->workSpace()->resultPanel()->pointTotalLabel()->text(),
              QStringLiteral("300"));
}

TEST_F(ShellFileTest, ClickingARowSelectsItsZoneAndLeavesTheRows) {
    OpenSample();
    QTreeWidgetItem* firstItem = list()->topLevelItem(0);
    ClickTick(4);  // an uncommitted tick survives a selection: the rows are not rebuilt
    int updates = 0;
    QObject::connect(doc(), &CCorvaneDoc::ViewsUpdated, [&] { ++updates; });
    ClickRow(2);
    EXPECT_EQ(doc()->currentZone(), 2);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(list()->topLevelItem(0), firstItem);
    EXPECT_EQ(list()->topLevelItem(4)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(doc()->updateKind, 0);
    EXPECT_EQ(doc()->updateFromView, 0);
    EXPECT_EQ(frame()->workSpace()->parametersPanel()->nameEdit()->text(), QStringLiteral("C3区"));
    EXPECT_EQ(frame()->workSpace()->resultPanel()->cell(0, 0)->text(), QStringLiteral("小于150"));

    ClickRow(2);  // the current row again: nothing happens
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(doc()->IsModified());
}

TEST_F(ShellFileTest, SelectSaveWritesOnlyTheTickedZones) {
    OpenSample();
    ClickTick(4);  // leaves A1区 and B2区 ticked
    const QString target = dir.filePath(QStringLiteral("selected.xsy"));
    prompts.fileNames.push_back(target);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSelectSave));
    EXPECT_TRUE(prompts.messages.empty());
    corvane::Project saved;
    ASSERT_EQ(corvane::LoadProjectFile(QFile::encodeName(target).toStdString(), saved),
              corvane::LoadStatus::Ok);
    ASSERT_EQ(saved.ZoneCount(), 2);
    EXPECT_EQ(saved.zones[0].zoneName.Utf8(), "A1区");
    EXPECT_EQ(saved.zones[1].zoneName.Utf8(), "B2区");
    // The document keeps its own name; the committed tick made it modified.
    EXPECT_EQ(doc()->Title(), QStringLiteral("bridge-deck.xsy"));
    EXPECT_TRUE(doc()->IsModified());

    for (int row : {0, 1}) {
        ClickTick(row);
    }
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSelectSave));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], QStringLiteral("请选择要保存的测区！"));
}

TEST_F(ShellFileTest, UntickingAndSavingStoresTickByteZero) {
    const QString copy = dir.filePath(QStringLiteral("deck.xsy"));
    ASSERT_TRUE(QFile::copy(Example("bridge-deck.xsy"), copy));
    ASSERT_TRUE(doc()->OpenDocumentFile(copy));
    list()->setFocus();
    ClickTick(0);
    frame()->memberNameBox()->setFocus();  // the list loses the focus: ticks are committed
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(project().zones[0].ticked, 0);
    EXPECT_EQ(project().tickedZoneCount, 2);

    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSave));
    EXPECT_FALSE(doc()->IsModified());
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(corvane::ReadWholeFile(QFile::encodeName(copy).toStdString(), bytes));
    // The first zone's tick byte follows its type and two 32-byte names.
    EXPECT_EQ(bytes.at(corvane::kHeaderSize + 4 + 32 + 32), 0);
    corvane::Project back;
    ASSERT_EQ(corvane::LoadProjectFile(QFile::encodeName(copy).toStdString(), back),
              corvane::LoadStatus::Ok);
    EXPECT_EQ(back.zones[0].ticked, 0);
    EXPECT_NE(back.zones[1].ticked, 0);
}

TEST_F(ShellFileTest, DamagedFileShowsTheReadErrorAndTheProgramGoesOn) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(corvane::ReadWholeFile(CORVANE_EXAMPLES_DIR "/bridge-deck.xsy", bytes));
    // Cut inside the second zone's points.
    bytes.resize(corvane::kHeaderSize + 300 * corvane::kPointSize + 2000);
    const QString damaged = dir.filePath(QStringLiteral("damaged.xsy"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    prompts.fileNames.push_back(damaged);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kOpen));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], QStringLiteral("读数据错误！请将该软件重新运行！"));
    EXPECT_EQ(doc()->currentZone(), -1);
    EXPECT_GE(project().ZoneCount(), 1);  // what was read stays
    EXPECT_EQ(list()->topLevelItemCount(), project().ZoneCount());
    EXPECT_TRUE(doc()->PathName().isEmpty());  // a save asks for a name
    EXPECT_TRUE(frame()->isVisible());

    // Not a project file at all: silently nothing.
    const QString other = dir.filePath(QStringLiteral("other.xsy"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("HVRL.XT.this is something else entirely");
    }
    const int zones = project().ZoneCount();
    prompts.fileNames.push_back(other);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kOpen));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(project().ZoneCount(), zones);
}

TEST_F(ShellFileTest, BusyMakesDataCommandsInertAndClosingAsks) {
    OpenSample();
    project().zones[0].currentPoint = 1;
    doc()->SetBusy(true);
    const auto before = corvane::StoreProject(project());
    // Any dialog or question would fail the test through the script.
    for (int id : {cmd::kSave, cmd::kSaveAs, cmd::kSelectSave, cmd::kAddPoint, cmd::kEditPoint,
                   cmd::kDeletePoint, cmd::kMemberInfo, cmd::kSaveBitmap, cmd::kOpen, cmd::kFileNew,
                   cmd::kExit}) {
        if (QAction* a = frame()->FindAction(id); a) {
            a->trigger();
        }
    }
    doc()->SetMemberBoxText(0, QStringLiteral("改名"));
    doc()->ApplyZoneParameters({"X", "Y", 1, 10, 10, 30}, true);
    doc()->SelectZone(2);
    EXPECT_EQ(corvane::StoreProject(project()), before);
    EXPECT_EQ(doc()->currentZone(), 0);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(prompts.fileCaptions.empty());
    EXPECT_TRUE(frame()->isVisible());

    prompts.answers = {Answer::No, Answer::Cancel};
    frame()->close();
    EXPECT_TRUE(frame()->isVisible());
    frame()->close();
    EXPECT_TRUE(frame()->isVisible());
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0],
              QStringLiteral("计算尚未完成，强行退出可能导致程序异常，是否强行退出本程序？"));
    prompts.answers = {Answer::Yes};
    frame()->close();
    EXPECT_FALSE(frame()->isVisible());
}

TEST_F(ShellFileTest, CloseAsksToSaveChanges) {
    const QString copy = dir.filePath(QStringLiteral("deck.xsy"));
    ASSERT_TRUE(QFile::copy(Example("bridge-deck.xsy"), copy));
    ASSERT_TRUE(doc()->OpenDocumentFile(copy));
    doc()->SetMemberBoxText(1, QStringLiteral("新描述"));
    ASSERT_TRUE(doc()->IsModified());
    prompts.answers = {Answer::Cancel};
    frame()->close();
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(prompts.questions.back(), QStringLiteral("是否保存对“deck.xsy”的更改？"));
    prompts.answers = {Answer::Yes};
    frame()->close();
    EXPECT_FALSE(frame()->isVisible());
    corvane::Project back;
    ASSERT_EQ(corvane::LoadProjectFile(QFile::encodeName(copy).toStdString(), back),
              corvane::LoadStatus::Ok);
    EXPECT_EQ(back.header.member.memberDesc.Utf8(), "新描述");
}

TEST_F(ShellFileTest, MemberBoxesCutToThirtyOneBytesAndNeedZones) {
    QLineEdit* box = frame()->memberNameBox();
    // Empty project: typing changes nothing.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    frame()->memberDescBox()->setFocus();
    EXPECT_TRUE(project().header.member.memberName.Empty());
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_TRUE(box->text().isEmpty());

    OpenSample();
    // 12 ASCII bytes, then 14 two-byte characters (40 bytes): bytes 31 and
    // 32 hold one character, so the cut keeps 30 bytes.
    const QString forty = QStringLiteral("abcdefghijkl") + QString(14, QChar(0x6865));
    box->setFocus();
    TypeInto(box, forty);
    frame()->memberDescBox()->setFocus();
    const std::string stored(project().header.member.memberName.Gbk());
    EXPECT_EQ(stored.size(), 30u);
    EXPECT_EQ(QString::fromStdString(project().header.member.memberName.Utf8()),
              QStringLiteral("abcdefghijkl") + QString(9, QChar(0x6865)));
    EXPECT_EQ(box->text(), QString::fromStdString(project().header.member.memberName.Utf8()));
    EXPECT_TRUE(doc()->IsModified());
    // A stored name longer than the box shows from its first character.
    EXPECT_EQ(box->cursorPosition(), 0);
}

TEST_F(ShellFileTest, CommandIdsEnableRulesAndRecentFiles) {
    // Empty project: only the always-available commands.
    for (int id : {cmd::kSave, cmd::kSaveAs, cmd::kSelectSave, cmd::kMemberInfo, cmd::kAddPoint,
                   cmd::kSaveBitmap}) {
        EXPECT_FALSE(frame()->FindAction(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(frame()->FindAction(cmd::kOpen)->isEnabled());
    EXPECT_EQ(frame()->FindAction(cmd::kSelectSave)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_L));
    OpenSample();
    for (int id : {cmd::kSave, cmd::kSaveAs, cmd::kSelectSave, cmd::kMemberInfo, cmd::kAddPoint,
                   cmd::kSaveBitmap}) {
        EXPECT_TRUE(frame()->FindAction(id)->isEnabled()) << id;
    }
    doc()->SetBusy(true);
    EXPECT_FALSE(frame()->FindAction(cmd::kSave)->isEnabled());
    doc()->SetBusy(false);

    // Zone list toggle follows the dock.
    ASSERT_TRUE(frame()->FindAction(cmd::kZoneList)->isChecked());
    frame()->ExecuteCommand(cmd::kZoneList);
    EXPECT_TRUE(frame()->zoneListBar()->isHidden());
    EXPECT_FALSE(frame()->FindAction(cmd::kZoneList)->isChecked());

    // Four recent files at most, newest first; a recent entry reopens it.
    for (const char* n : {"a.xsy", "b.xsy", "c.xsy", "d.xsy", "e.xsy"}) {
        const QString p = dir.filePath(QString::fromUtf8(n));
        ASSERT_TRUE(QFile::copy(Example("small-beam.xsy"), p));
        ASSERT_TRUE(doc()->OpenDocumentFile(p));
    }
    ASSERT_EQ(frame()->recentFiles().size(), 4);
    EXPECT_TRUE(frame()->recentFiles().at(0).endsWith(QStringLiteral("e.xsy")));
    EXPECT_TRUE(frame()->recentFiles().at(3).endsWith(QStringLiteral("b.xsy")));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kRecentFile1 + 3));
    EXPECT_EQ(doc()->Title(), QStringLiteral("b.xsy"));
    EXPECT_TRUE(frame()->recentFiles().at(0).endsWith(QStringLiteral("b.xsy")));
}

}  // namespace
}  // namespace guitest
