#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include "ChartTestSupport.h"
#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "charts/CChartPage.h"
#include "charts/CCorvaneView.h"
#include "charts/CDrawViewM.h"
#include "charts/DlgSubMess.h"
#include "platform/FileUtil.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST_F(ShellTest, SaveBitmapWritesTheChartAreaAndAsksBeforeReplacing) {
    OpenSample();
    const QString target = dir.filePath(QStringLiteral("chart.bmp"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QString fresh = dir.filePath(QStringLiteral("fresh.bmp"));
    // The existing file: No returns to the file dialog; then a new name.
    prompts.fileNames = {target, fresh};
    prompts.answers = {Answer::No};
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSaveBitmap));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0],
              QFileInfo(target).absoluteFilePath() + QStringLiteral(" 已存在。要替换它吗？"));
    EXPECT_EQ(QFileInfo(target).size(), 3);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(corvane::ReadWholeFile(QFile::encodeName(fresh).toStdString(), bytes));
    const QRect rect = doc()->captureRect;
    ASSERT_GT(rect.width(), 0);
    ASSERT_GT(rect.height(), 0);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(Get32(bytes, 18), static_cast<std::uint32_t>(rect.width()));
    EXPECT_EQ(Get32(bytes, 22), static_cast<std::uint32_t>(rect.height()));
    EXPECT_EQ(bytes.size(), 54u + 4u * rect.width() * rect.height());
    // The rectangle is the shown chart frame above its readout bar.
    auto* page = static_cast<CChartPage*>(frame()->chartView()->GetActivePage());
    EXPECT_EQ(rect.topLeft(), page->chartFrame()->mapTo(frame(), QPoint(0, 0)));
    EXPECT_EQ(rect.size(), QSize(page->chartFrame()->width(), page->chartFrame()->bar()->y()));

    // Yes replaces.
    prompts.fileNames = {target};
    prompts.answers = {Answer::Yes};
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSaveBitmap));
    EXPECT_EQ(QFileInfo(target).size(), QFileInfo(fresh).size());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ShellTest, SaveBitmapWithoutAChartWritesNothingAndSaysSo) {
    OpenSample();
    corvane::DisplayItemSet none;
    none.flags = {0, 0, 0, 0, 0, 0};
    frame()->chartView()->BuildTabSet(none);
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kSaveBitmap));
    EXPECT_TRUE(prompts.fileCaptions.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
}

TEST(DesktopTest, FaceNamesMapToInstalledChineseFamilies) {
    App();
    struct Case {
        const char* face;
        std::vector<QString> acceptable;
    };
    const Case cases[] = {
        {"宋体", {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")}},
        {"黑体", {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")}},
        {"隶书", {QStringLiteral("AR PL UKai CN")}},
    };
    for (const Case& c : cases) {
        const QString face = QString::fromUtf8(c.face);
        if (QFontDatabase::hasFamily(face)) {
            continue;  // a real face of that name wins
        }
        const QString family = QFontInfo(QFont(face)).family();
        const bool mapped =
            std::find(c.acceptable.begin(), c.acceptable.end(), family) != c.acceptable.end();
        EXPECT_TRUE(mapped) << c.face << " -> " << family.toStdString();
    }
    // Chinese text is drawn with real glyphs.
    const QFontMetrics metrics(QFont(QStringLiteral("宋体")));
    EXPECT_TRUE(metrics.inFont(QChar(0x6D4B)));  // 测
}

// Qt's own texts are Chinese once the program has started: the file dialog,
// its question before replacing a file, an edit's context menu.
TEST_F(ShellTest, QtsOwnTextsAreChinese) {
    auto chinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    QFileDialog dialog(frame());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_TRUE(chinese(dialog.labelText(QFileDialog::LookIn)))
        << dialog.labelText(QFileDialog::LookIn).toStdString();
    EXPECT_TRUE(chinese(dialog.labelText(QFileDialog::FileType)));
    const QString replace = QCoreApplication::translate(
        "QFileDialog", "%1 already exists.\nDo you want to replace it?");
    EXPECT_TRUE(chinese(replace)) << replace.toStdString();
    std::unique_ptr<QMenu> menu(frame()->memberNameBox()->createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(chinese(menu->actions().first()->text()));
}

TEST(DesktopTest, InstallPutsTheDesktopEntryAndMimeTypeInPlace) {
    App();
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), QStringLiteral(CORVANE_BINARY_DIR),
                   QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString share = prefix.filePath(QStringLiteral("share"));
    const QString desktop = share + QStringLiteral("/applications/corvane.desktop");
    ASSERT_TRUE(QFileInfo::exists(desktop));
    EXPECT_TRUE(
        QFileInfo::exists(share + QStringLiteral("/icons/hicolor/scalable/apps/corvane.svg")));
    EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QStringLiteral("bin/corvane"))));

    // The installed command line finds its drawing program where the
    // installation put it.
    QProcess render;
    const QString picture = prefix.filePath(QStringLiteral("zone.png"));
    render.start(prefix.filePath(QStringLiteral("bin/corvane-cli")),
                 {QStringLiteral("render"), Example("bridge-deck.xsy"), QStringLiteral("--zone"),
                  QStringLiteral("1"), QStringLiteral("--item"), QStringLiteral("1"),
                  QStringLiteral("-o"), picture});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(picture).isNull());

    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, {desktop});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty()) {
        GTEST_SKIP() << "update-mime-database is not installed";
    }
    QProcess update;
    update.start(updater, {share + QStringLiteral("/mime")});
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitCode(), 0);
    QFile globs(share + QStringLiteral("/mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(globs.readAll().contains("application/x-corvane-project:*.xsy"));
    QFile magic(share + QStringLiteral("/mime/magic"));
    ASSERT_TRUE(magic.open(QIODevice::ReadOnly));
    const QByteArray magicBytes = magic.readAll();
    EXPECT_TRUE(magicBytes.contains("application/x-corvane-project"));
    EXPECT_TRUE(magicBytes.contains("HVRL.XS."));
}

// The README's picture of the main window with the sample project; written
// to the build folder on every run (docs/main-window.png is a copy of it).
TEST_F(ChartTest, ScreenshotsOfTheMainWindow) {
    // The bridge deck's zone 2 in the zone colour spectrum, then in the
    // potential contour map.
    frame()->resize(1280, 800);
    OpenSample();
    WaitIdle();
    doc()->SelectZone(1);
    ShowItems({DisplayItem::DataIcons, DisplayItem::DataArray, DisplayItem::DataSpectrum,
               DisplayItem::ContourMap, DisplayItem::ZoneSpectrum});
    WaitIdle();
    const struct {
        DisplayItem item;
        const char* file;
    } shots[] = {{DisplayItem::ZoneSpectrum, "/main-window.png"},
                 {DisplayItem::ContourMap, "/contour-map.png"}};
    for (const auto& s : shots) {
        Activate(s.item);
        QTest::qWait(80);
        const QImage shot = frame()->grab().toImage();
        ASSERT_EQ(shot.size(), QSize(1280, 800));
        EXPECT_TRUE(shot.save(QStringLiteral(CORVANE_BINARY_DIR) + QString::fromLatin1(s.file)));
    }
}

}  // namespace
}  // namespace guitest
