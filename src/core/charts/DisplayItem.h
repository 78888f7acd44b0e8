#pragma once

#include <array>

namespace corvane {

// The six display items of a zone. The index is also the chart's mode, the
// index of the project's display scales and of the display-item flags.
enum class DisplayItem : int {
    DataIcons = 0,          // 数据图标
    DataArray = 1,          // 数据阵列
    DataSpectrum = 2,       // 数据色谱
    ContourMap = 3,         // 电位等值线图
    ZoneSpectrum = 4,       // 等值区色谱
    SimulatedSpectrum = 5,  // 模拟化色谱
};

inline constexpr int kDisplayItemCount = 6;

constexpr int ItemIndex(DisplayItem item) {
    return static_cast<int>(item);
}
// An index outside 0..5 has no item: callers check with IsDisplayItem first.
constexpr DisplayItem ItemFromIndex(int index) {
    return static_cast<DisplayItem>(index);
}
constexpr bool IsDisplayItem(int index) {
    return index >= 0 && index < kDisplayItemCount;
}

inline constexpr std::array<DisplayItem, kDisplayItemCount> kAllDisplayItems{
    DisplayItem::DataIcons,  DisplayItem::DataArray,    DisplayItem::DataSpectrum,
    DisplayItem::ContourMap, DisplayItem::ZoneSpectrum, DisplayItem::SimulatedSpectrum};

// The order of the tabs: the data array comes first.
inline constexpr std::array<DisplayItem, kDisplayItemCount> kTabOrder{
    DisplayItem::DataArray,  DisplayItem::DataIcons,    DisplayItem::DataSpectrum,
    DisplayItem::ContourMap, DisplayItem::ZoneSpectrum, DisplayItem::SimulatedSpectrum};

// Items drawn from a whole-chart image (the others are drawn on every paint).
constexpr bool DrawnFromImage(DisplayItem item) {
    return item != DisplayItem::DataArray && item != DisplayItem::ContourMap;
}
// Items whose mouse selects a point (the others place a cursor and marker).
constexpr bool SelectsPoints(DisplayItem item) {
    return ItemIndex(item) <= ItemIndex(DisplayItem::DataSpectrum);
}
// Items with a per-pixel raster.
constexpr bool HasRaster(DisplayItem item) {
    return item == DisplayItem::ZoneSpectrum || item == DisplayItem::SimulatedSpectrum;
}
// Items whose legend is a button with a settings menu.
constexpr bool HasLegendMenu(DisplayItem item) {
    return ItemIndex(item) >= ItemIndex(DisplayItem::ContourMap);
}

// Texts (UTF-8): the tab caption and the dialog's check box label, and the
// chart title.
const char* ItemCaption(DisplayItem item);
const char* ItemTitle(DisplayItem item);

}  // namespace corvane
