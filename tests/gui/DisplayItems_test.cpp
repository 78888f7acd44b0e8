// The display items: the settings file across runs, the tab set and the
// display-items command.
#include <QFile>
#include <QSignalSpy>

#include "ChartTestSupport.h"
#include "assessment/PointJudgement.h"

namespace guitest {
namespace {

std::vector<std::int32_t> StoredFlags(const QString& dir) {
    QFile f(dir + QStringLiteral("/QMT1_0DispItemSet0.ini"));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = f.readAll();
    std::vector<std::int32_t> flags;
    for (int at = 30; at + 4 <= bytes.size(); at += 4) {
        flags.push_back(static_cast<std::int32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                  static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                                  static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
                                                  static_cast<std::uint8_t>(bytes[at + 3]) << 24));
    }
    return bytes.size() == 58 && bytes.startsWith("RIVUDURAD_QMT10_DISP\0")
               ? flags
               : std::vector<std::int32_t>{};
}

TEST_F(ChartTest, FirstRunShowsTheDataChartsAndWritesTheDefaults) {
    EXPECT_EQ(TabTexts(),
              (std::vector<QString>{QStringLiteral("数据阵列"), QStringLiteral("数据图标"),
                                    QStringLiteral("数据色谱")}));
    EXPECT_EQ(StoredFlags(TmpDir()), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0}));
}

TEST_F(ChartTest, TheContourMapIsShownForOneRunOnly) {
    ShowItems({DisplayItem::DataArray, DisplayItem::ContourMap});
    EXPECT_EQ(TabTexts(),
              (std::vector<QString>{QStringLiteral("数据阵列"), QStringLiteral("电位等值线图")}));
    shell.reset();
    EXPECT_EQ(StoredFlags(TmpDir()), (std::vector<std::int32_t>{0, 1, 0, 1, 0, 0, 0}));
    StartShell();
    EXPECT_EQ(TabTexts(), (std::vector<QString>{QStringLiteral("数据阵列")}));
    OnDialog<DlgSetDisp>([](DlgSetDisp& d) {
        EXPECT_FALSE(d.checkBox(DisplayItem::ContourMap)->isChecked());
        EXPECT_TRUE(d.checkBox(DisplayItem::DataArray)->isChecked());
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(frame()->ExecuteCommand(cmd::kDisplayItems));
    EXPECT_EQ(dialogs,
              (std::vector<QString>{QStringLiteral("显示项设置"), QStringLiteral("显示项设置")}));
}

TEST_F(ChartTest, TheSameTicksRebuildNothing) {
    OpenSample();
    WaitIdle();
    CDrawViewM* icons = Frame(DisplayItem::DataIcons);
    QSignalSpy computed(icons->chart(), &CDrawView::ReadoutsChanged);
    ShowItems({DisplayItem::DataIcons, DisplayItem::DataArray, DisplayItem::DataSpectrum});
    EXPECT_EQ(Frame(DisplayItem::DataIcons), icons);
    EXPECT_EQ(computed.count(), 0);
    EXPECT_FALSE(doc()->IsModified());
}

TEST_F(ChartTest, SwitchingOnTheZoneSpectrumRecomputesEveryChart) {
    OpenSample();
    WaitIdle();
    // A change behind the charts' back shows only once they recompute.
    project().zones[0].points[0].potential = 40;
    Activate(DisplayItem::DataSpectrum);
    ShowItems({DisplayItem::DataIcons, DisplayItem::DataArray, DisplayItem::DataSpectrum,
               DisplayItem::ZoneSpectrum});
    EXPECT_EQ(TabTexts().back(), QStringLiteral("等值区色谱"));
    EXPECT_EQ(view()->GetActiveIndex(), 0);
    WaitIdle();
    for (DisplayItem item : {DisplayItem::DataIcons, DisplayItem::DataArray,
                             DisplayItem::DataSpectrum, DisplayItem::ZoneSpectrum}) {
        EXPECT_EQ(Chart(item)->model().cells().at(0).value, 40) << corvane::ItemIndex(item);
    }
    EXPECT_TRUE(Chart(DisplayItem::ZoneSpectrum)->model().raster);
    EXPECT_FALSE(project().zones[0].grid1.Empty());
}

}  // namespace
}  // namespace guitest
