#pragma once

// Command ids of the menus and the tool bar. Each QAction carries its id as
// data, so later parts of the program and the tests reach a command by id.
namespace cmd {

inline constexpr int kDisplayItems = 32771;
// The charts' own menus: the legend's (32772..32774) and the spectra's
// right-click menu (32775, 32776).
inline constexpr int kSetColourTable = 32772;
inline constexpr int kSetLevels = 32773;
inline constexpr int kModeSetting = 32774;
inline constexpr int kRefreshChart = 32775;
inline constexpr int kRebuildChart = 32776;
inline constexpr int kWordReport = 32777;
inline constexpr int kExcelReport = 32778;
inline constexpr int kDataTransfer = 32779;
inline constexpr int kZoneList = 32780;
inline constexpr int kMemberInfo = 32785;
inline constexpr int kAddPoint = 32786;
inline constexpr int kDeletePoint = 32787;
inline constexpr int kEditPoint = 32788;
inline constexpr int kSelectSave = 32790;
inline constexpr int kCriteria = 32791;
inline constexpr int kOpen = 32792;
inline constexpr int kSave = 32793;
inline constexpr int kSaveAs = 32794;
inline constexpr int kExit = 32795;
inline constexpr int kSaveBitmap = 32797;
inline constexpr int kExportPdf = 32798;
// Zone data to and from other programs.
inline constexpr int kFrequencyPlot = 32810;
inline constexpr int kExportCsv = 32811;
inline constexpr int kImportCsv = 32812;
inline constexpr int kExportGis = 32813;
inline constexpr int kFileNew = 57600;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kRecentFile1 = 57616;  // 57616..57619
inline constexpr int kRecentFileCount = 4;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kAbout = 57664;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kToolBar = 59392;
inline constexpr int kStatusBar = 59393;

}  // namespace cmd
