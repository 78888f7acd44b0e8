#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <random>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "document/ProjectFile.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgResult.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;
using corvane::EditScope;

std::vector<std::uint8_t> Bytes(const corvane::Project& p) {
    return corvane::StoreProject(p);
}

// Drives the document through one random user edit; returns false when the
// drawn edit could not apply (nothing to delete, an unchanged value, ...).
class RandomEditor {
public:
    RandomEditor(CCorvaneDoc& doc, ScriptedPrompts& prompts, unsigned seed)
        : doc_(doc), prompts_(prompts), rng_(seed) {}

    void Step() {
        const int zones = doc_.ZoneCount();
        doc_.SelectZone(Pick(0, zones - 1));
        corvane::ZoneRecord& zone = *doc_.CurrentZone();
        doc_.SelectPoint(Pick(0, zone.PointCount() - 1));
        switch (Pick(0, 11)) {
            case 0: {  // add, at a free place or over an existing point
                const bool over = Pick(0, 1) == 0;
                const corvane::PointRecord& p =
                    zone.points[static_cast<std::size_t>(Pick(0, zone.PointCount() - 1))];
                const int x = over ? p.x : 9000 - Pick(0, 50) * zone.spacingX % 9000;
                const int y = over ? p.y : 8990;
                prompts_.pointDialogs.push_back(EnterPoint(Pick(-900, 200), x, y));
                prompts_.answers.push_back(Answer::Yes);
                doc_.OnAddPoint();
                prompts_.answers.clear();
                break;
            }
            case 1:
                prompts_.pointDialogs.push_back([v = Pick(-900, 200)](DlgNewPoint& d) {
                    TypeInto(d.potentialEdit(), QString::number(v));
                    return true;
                });
                doc_.OnEditPoint();
                prompts_.pointDialogs.clear();
                break;
            case 2:
                prompts_.answers.push_back(Answer::Yes);
                doc_.OnDeletePoint();
                prompts_.answers.clear();
                break;
            case 3:
                doc_.EditSelectedPointValue(Pick(-900, 200));
                break;
            case 4: {
                corvane::ZoneParameters v = corvane::ZoneParametersOf(zone);
                v.spacingX = Pick(1, 60);
                v.spacingY = Pick(0, 60);
                v.temperature = Pick(0, 40);
                v.zoneName = "区" + std::to_string(Pick(1, 99));
                const bool typeBox = Pick(0, 2) == 0;
                if (typeBox) {
                    v.testType = 1 - (zone.testType == 0 ? 0 : 1);
                }
                doc_.ApplyZoneParameters(v, typeBox);
                break;
            }
            case 5:
                prompts_.memberDialog = [n = Pick(1, 999)](DlgCompMess& d) {
                    d.nameEdit()->setText(QStringLiteral("构件%1").arg(n));
                    d.dateEdit()->setDate(QDate(2020, 1 + n % 12, 1 + n % 28));
                    return true;
                };
                doc_.OnMemberInfo();
                break;
            case 6:
                doc_.SetMemberBoxText(Pick(0, 1), QStringLiteral("描述%1").arg(Pick(1, 99)));
                break;
            case 7: {
                std::vector<bool> ticks;
                for (int i = 0; i < zones; ++i)
                    ticks.push_back(Pick(0, 1) == 1);
                doc_.CommitTicks(ticks);
                break;
            }
            case 8:
                prompts_.criteriaDialog = [p = Pick(0, 2), e = Pick(0, 2)](DlgCriteria& d) {
                    d.ApplyPreset(static_cast<corvane::CriteriaPreset>(p));
                    d.electrodeBox()->setCurrentIndex(e);
                    return true;
                };
                doc_.OnCriteria();
                break;
            // The chart views' settings go through the same entry point.
            case 9:
                doc_.ApplyUndoableEdit(
                    QStringLiteral("设置等值线值"), EditScope::Zone, -1,
                    [l = static_cast<float>(Pick(-500, -100))](corvane::Project& p) {
                        p.ResolveZone(-1)->contourLevels = {l, l + 50.5f};
                        return true;
                    });
                break;
            case 10:
                doc_.ApplyUndoableEdit(QStringLiteral("设置颜色表"), EditScope::Zone, -1,
                                       [s = Pick(0, 7), m = Pick(0, 1)](corvane::Project& p) {
                                           corvane::ZoneRecord& z = *p.ResolveZone(-1);
                                           z.schemeZone = s;
                                           z.modeSimulated = m;
                                           z.segments = {-350.0f, -200.0f};
                                           return true;
                                       });
                break;
            default: {
                // A zone added as an import would add it.
                doc_.ApplyUndoableEdit(QStringLiteral("导入测区"), EditScope::AllZones, -1,
                                       [v = Pick(-500, 0)](corvane::Project& p) {
                                           if (p.ZoneCount() >= 5) {
                                               p.zones.pop_back();
                                           } else {
                                               corvane::ZoneRecord z;
                                               z.points = {{0, 0, v}, {20, 0, v - 10}};
                                               p.zones.push_back(z);
                                           }
                                           return true;
                                       });
                break;
            }
        }
        prompts_.pointDialogs.clear();
    }

private:
    int Pick(int low, int high) {
        return std::uniform_int_distribution<int>(low, std::max(low, high))(rng_);
    }

    CCorvaneDoc& doc_;
    ScriptedPrompts& prompts_;
    std::mt19937 rng_;
};

TEST(Undo, RandomEditSequencesUndoToTheOpenedBytesAndRedoToTheEdited) {
    App();
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScriptedPrompts prompts;
        CCorvaneDoc doc(prompts);
        ASSERT_TRUE(doc.OpenDocumentFile(Example(seed % 2 ? "bridge-deck.xsy" : "small-beam.xsy")));
        const std::vector<std::uint8_t> opened = Bytes(doc.project());
        const corvane::ProjectHeader openedHeader = doc.project().header;

        RandomEditor editor(doc, prompts, seed);
        for (int i = 0; i < 60; ++i)
            editor.Step();
        const std::vector<std::uint8_t> edited = Bytes(doc.project());
        ASSERT_NE(edited, opened);
        ASSERT_TRUE(doc.IsModified());
        const int steps = doc.undoStack().count();
        ASSERT_GT(steps, 10);

        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(doc.CanUndo()) << i;
            doc.OnUndo();
        }
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_EQ(Bytes(doc.project()), opened);
        EXPECT_FALSE(doc.IsModified());
        // The statistics follow the restored criteria and points.
        corvane::Project reloaded;
        ASSERT_EQ(corvane::LoadProject(opened, reloaded), corvane::LoadStatus::Ok);
        for (int z = 0; z < reloaded.ZoneCount(); ++z)
            EXPECT_EQ(doc.project().zones[static_cast<std::size_t>(z)].stats,
                      reloaded.zones[static_cast<std::size_t>(z)].stats);
        EXPECT_EQ(doc.project().header, openedHeader);

        for (int i = 0; i < steps; ++i)
            doc.OnRedo();
        EXPECT_FALSE(doc.CanRedo());
        EXPECT_EQ(Bytes(doc.project()), edited);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(prompts.messages.empty());
    }
}

TEST(Undo, EditsThatChangeNothingLeaveNoStep) {
    App();
    ScriptedPrompts prompts;
    CCorvaneDoc doc(prompts);
    ASSERT_TRUE(doc.OpenDocumentFile(Example("small-beam.xsy")));
    EXPECT_FALSE(doc.ApplyUndoableEdit(QStringLiteral("x"), EditScope::Header, -1,
                                       [](corvane::Project&) { return true; }));
    EXPECT_FALSE(
        doc.ApplyUndoableEdit(QStringLiteral("x"), EditScope::Zone, -1, [](corvane::Project& p) {
            p.ResolveZone(-1)->temperature += 1;
            return false;  // the edit says it did nothing
        }));
    prompts.criteriaDialog = [](DlgCriteria&) { return true; };  // OK on the same tables
    doc.OnCriteria();
    EXPECT_EQ(doc.undoStack().count(), 0);
    EXPECT_FALSE(doc.IsModified());
}

class UndoShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        OpenSample("bridge-deck.xsy");
        WaitIdle();
    }
    QString ResultCell(int row, int column) const {
        QLabel* cell = frame()->workSpace()->resultPanel()->cell(row, column);
        return cell ? cell->text() : QString();
    }
};

TEST_F(UndoShellTest, CriteriaDialogJudgesTheProjectAndUndoesWithCtrlZ) {
    const corvane::ProjectHeader before = project().header;
    const corvane::ZoneStats statsBefore = doc()->CurrentZone()->stats;
    prompts.criteriaDialog = [](DlgCriteria& d) {
        d.ApplyPreset(corvane::CriteriaPreset::AstmC876);
        d.electrodeBox()->setCurrentIndex(static_cast<int>(corvane::ReferenceElectrode::Calomel));
        // A fourth class below 100 mV.
        d.AddLevel(0);
        QTableWidget* t = d.table(0);
        t->item(2, DlgCriteria::kThreshold)->setText(QStringLiteral("100"));
        t->item(2, DlgCriteria::kProbability)->setText(QStringLiteral("10"));
        t->item(3, DlgCriteria::kProbability)->setText(QStringLiteral("2"));
        t->item(3, DlgCriteria::kText)->setText(QStringLiteral("基本无锈蚀"));
        // The calomel column shows the thresholds on that electrode's scale.
        EXPECT_EQ(t->item(0, DlgCriteria::kOnElectrode)->text(), QStringLiteral("-275"));
        EXPECT_EQ(t->item(2, DlgCriteria::kOnElectrode)->text(), QStringLiteral("-25"));
        return true;
    };
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kCriteria));
    WaitIdle();
    EXPECT_EQ(project().header.criteria[0].levelCount, 3);
    EXPECT_EQ(project().header.electrode, corvane::ReferenceElectrode::Calomel);
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(frame()->workSpace()->resultPanel()->rowCount(), 4);
    EXPECT_EQ(ResultCell(0, 0), QStringLiteral("大于-25"));
    EXPECT_EQ(ResultCell(3, 0), QStringLiteral("小于-275"));

    // Saved: the clean state; Ctrl+Z leaves it, Ctrl+Y returns to it.
    prompts.fileNames.push_back(dir.filePath(QStringLiteral("judged.xsy")));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSaveAs));
    EXPECT_FALSE(doc()->IsModified());
    QTest::keyClick(frame(), Qt::Key_Z, Qt::ControlModifier);
    WaitIdle();
    EXPECT_EQ(project().header, before);
    EXPECT_EQ(doc()->CurrentZone()->stats, statsBefore);
    EXPECT_EQ(frame()->workSpace()->resultPanel()->rowCount(), 3);
    EXPECT_TRUE(doc()->IsModified());
    QTest::keyClick(frame(), Qt::Key_Y, Qt::ControlModifier);
    WaitIdle();
    EXPECT_EQ(project().header.electrode, corvane::ReferenceElectrode::Calomel);
    EXPECT_FALSE(doc()->IsModified());

    // The saved file judges the same way when opened again.
    corvane::Project saved;
    ASSERT_EQ(
        corvane::LoadProjectFile(dir.filePath(QStringLiteral("judged.xsy")).toStdString(), saved),
        corvane::LoadStatus::Ok);
    EXPECT_EQ(saved.header, project().header);
    EXPECT_EQ(saved.zones[0].stats, project().zones[0].stats);
}

TEST_F(UndoShellTest, InvalidCriteriaAreRefusedWithTheReason) {
    const corvane::ProjectHeader before = project().header;
    prompts.criteriaDialog = [](DlgCriteria& d) {
        d.table(0)->item(1, DlgCriteria::kThreshold)->setText(QStringLiteral("400"));
        return true;
    };
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kCriteria));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("严格")))
        << prompts.messages[0].toStdString();
    EXPECT_EQ(project().header, before);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_FALSE(frame()->FindAction(cmd::kUndo)->isEnabled());
}

TEST_F(UndoShellTest, EditMenuUndoesPointsAndTicksInTheZoneList) {
    QTreeWidget* list = frame()->workSpace()->zoneList();
    const std::vector<std::uint8_t> opened = Bytes(project());
    const int points = doc()->CurrentZone()->PointCount();
    prompts.pointDialogs.push_back(EnterPoint(-432, 8800, 8800));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kAddPoint));
    WaitIdle();
    int t = 0;
    while (t < project().ZoneCount() && project().zones[static_cast<std::size_t>(t)].ticked)
        ++t;
    ASSERT_LT(t, project().ZoneCount()) << "the sample needs an unticked zone";
    list->topLevelItem(t)->setCheckState(0, Qt::Checked);
    frame()->workSpace()->CommitTicks();
    EXPECT_EQ(project().zones[static_cast<std::size_t>(t)].ticked, 1);

    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kUndo));  // the tick
    WaitIdle();
    EXPECT_EQ(project().zones[static_cast<std::size_t>(t)].ticked, 0);
    EXPECT_EQ(list->topLevelItem(t)->checkState(0), Qt::Unchecked);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kUndo));  // the point
    WaitIdle();
    EXPECT_EQ(doc()->CurrentZone()->PointCount(), points);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QString::number(points));
    EXPECT_FALSE(frame()->FindAction(cmd::kUndo)->isEnabled());
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(Bytes(project()), opened);

    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kRedo));
    WaitIdle();
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kRedo));
    WaitIdle();
    EXPECT_EQ(doc()->CurrentZone()->points.back(), (corvane::PointRecord{8800, 8800, -432}));
    EXPECT_EQ(list->topLevelItem(t)->checkState(0), Qt::Checked);
}

}  // namespace
}  // namespace guitest
