#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>
#include <thread>

#include "GuiTestSupport.h"
#include "app/CAboutDlg.h"
#include "app/CommandIds.h"
#include "document/ProjectFile.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgPrmter.h"
#include "workspace/DlgResult.h"

namespace guitest {
namespace {

TEST_F(ShellTest, UncommittedTicksSurviveAnEditThatRebuildsTheRows) {
    OpenSample();
    QTreeWidget* list = frame()->workSpace()->zoneList();
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Renaming the zone in the panel rebuilds the rows.
    QLineEdit* name = frame()->workSpace()->parametersPanel()->nameEdit();
    name->setFocus();
    TypeInto(name, QStringLiteral("新名"));
    frame()->memberNameBox()->setFocus();
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("新名"));
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(project().zones[2].ticked, 0);  // not committed yet

    // A newly opened project shows its own ticks.
    WaitIdle();
    prompts.answers = {CorvanePrompts::Answer::No};  // the save-changes question
    ASSERT_TRUE(doc()->OpenDocumentFile(Example("bridge-deck.xsy")));
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
}

TEST_F(ShellTest, PanelsFoldAndTheResultColumnsShareTheWidth) {
    OpenSample();
    CWorkSpaceView* pane = frame()->workSpace();
    ASSERT_TRUE(pane->parametersPanel()->isVisible());
    const int listHeight = pane->zoneList()->height();
    QTest::mouseClick(pane->panelButton(CWorkSpaceView::kParametersPanel), Qt::LeftButton);
    EXPECT_FALSE(pane->IsPanelExpanded(CWorkSpaceView::kParametersPanel));
    EXPECT_FALSE(pane->parametersPanel()->isVisible());
    QTest::qWait(10);
    EXPECT_GT(pane->zoneList()->height(), listHeight);  // the list takes the room
    QTest::mouseClick(pane->panelButton(CWorkSpaceView::kParametersPanel), Qt::LeftButton);
    EXPECT_TRUE(pane->parametersPanel()->isVisible());

    DlgResult* result = pane->resultPanel();
    for (int width : {300, 600}) {
        result->resize(width, 250);
        QTest::qWait(1);
        const int w0 = result->cell(0, 0)->width();
        for (int c = 1; c < 4; ++c) {
            EXPECT_NEAR(result->cell(0, c)->width(), w0, 2) << width;
        }
    }
}

TEST_F(ShellTest, ProgressFromAWorkerReachesTheStatusBar) {
    std::thread worker([this] { doc()->ReportProgress(42); });
    worker.join();
    QTRY_COMPARE_WITH_TIMEOUT(frame()->progressBar()->value(), 42, 2000);
    doc()->ReportProgress(0);
    EXPECT_EQ(frame()->progressBar()->value(), 0);
    EXPECT_EQ(frame()->makerPane()->width(), 200);
}

TEST(FrameStartTest, ProjectNamedOnTheCommandLineIsOpened) {
    App();
    ScriptedPrompts prompts;
    CCorvaneApp app(&prompts);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("corvane"), Example("small-beam.xsy")}, false));
    EXPECT_EQ(app.document()->Title(), QStringLiteral("small-beam.xsy"));
    EXPECT_EQ(app.mainFrame()->workSpace()->zoneList()->topLevelItemCount(),
              app.document()->ZoneCount());
    EXPECT_TRUE(app.mainFrame()->FindAction(cmd::kSave)->isEnabled());

    CAboutDlg about;
    auto* link = about.findChild<QLabel*>(QStringLiteral("makerLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->openExternalLinks());
    EXPECT_TRUE(link->text().contains(QStringLiteral("href=")));
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

TEST_F(ShellTest, ClosingTakesTheEditBeingTypedIntoTheSaveQuestion) {
    const QString copy = dir.filePath(QStringLiteral("deck.xsy"));
    ASSERT_TRUE(QFile::copy(Example("bridge-deck.xsy"), copy));
    ASSERT_TRUE(doc()->OpenDocumentFile(copy));
    QLineEdit* name = frame()->workSpace()->parametersPanel()->nameEdit();
    name->setFocus();
    TypeInto(name, QStringLiteral("改过"));
    ASSERT_FALSE(doc()->IsModified());
    prompts.answers = {CorvanePrompts::Answer::Yes};
    frame()->close();
    EXPECT_FALSE(frame()->isVisible());
    corvane::Project back;
    ASSERT_EQ(corvane::LoadProjectFile(QFile::encodeName(copy).toStdString(), back),
              corvane::LoadStatus::Ok);
    EXPECT_EQ(back.zones[0].zoneName.Utf8(), "改过");
}

TEST_F(ShellTest, ARecentFileThatIsGoneIsDroppedFromTheList) {
    const QString p = dir.filePath(QStringLiteral("gone.xsy"));
    ASSERT_TRUE(QFile::copy(Example("small-beam.xsy"), p));
    ASSERT_TRUE(doc()->OpenDocumentFile(p));
    ASSERT_EQ(frame()->recentFiles().value(0), QFileInfo(p).absoluteFilePath());
    ASSERT_TRUE(QFile::remove(p));
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kRecentFile1));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The system's reason is given in the user's language.
    EXPECT_EQ(prompts.messages[0], QStringLiteral("文件打开失败!\n文件或目录不存在"));
    EXPECT_FALSE(frame()->recentFiles().contains(QFileInfo(p).absoluteFilePath()));
}

// The document reaches the user only through its prompts interface.
TEST(DocumentSourceTest, DocumentIncludesNoWidget) {
    for (const char* file : {"/src/gui/document/CCorvaneDoc.h", "/src/gui/document/CCorvaneDoc.cpp",
                             "/src/gui/document/CorvanePrompts.h"}) {
        QFile source(QStringLiteral(CORVANE_SOURCE_DIR) + QString::fromUtf8(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(source.readAll());
        for (const char* widget : {"QWidget", "QMessageBox", "QDialog", "QFileDialog", "QtWidgets",
                                   "QLineEdit", "CMainFrame", "\"document/Dlg", "workspace/"}) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(widget))) << file << " uses " << widget;
        }
    }
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

TEST_F(ShellTest, NewProjectAsksForChangesThenStartsEmpty) {
    OpenSample();
    doc()->SetMemberBoxText(0, QStringLiteral("改"));
    prompts.answers = {CorvanePrompts::Answer::Cancel, CorvanePrompts::Answer::No};
    QTest::keyClick(frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(doc()->ZoneCount(), 5);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kFileNew));
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(doc()->ZoneCount(), 0);
    EXPECT_EQ(doc()->currentZone(), -1);
    EXPECT_EQ(frame()->workSpace()->zoneList()->topLevelItemCount(), 0);
    EXPECT_TRUE(frame()->memberNameBox()->text().isEmpty());
    EXPECT_EQ(doc()->Title(), QStringLiteral("锈蚀数据"));
    EXPECT_FALSE(frame()->FindAction(cmd::kSave)->isEnabled());
}

}  // namespace
}  // namespace guitest
