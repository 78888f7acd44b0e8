#include "charts/DisplayItem.h"

namespace corvane {

const char* ItemCaption(DisplayItem item) {
    static constexpr const char* kCaptions[kDisplayItemCount] = {
        "数据图标", "数据阵列", "数据色谱", "电位等值线图", "等值区色谱", "模拟化色谱"};
    return kCaptions[ItemIndex(item)];
}

const char* ItemTitle(DisplayItem item) {
    static constexpr const char* kTitles[kDisplayItemCount] = {
        "钢筋锈蚀数据图标",     "钢筋锈蚀数据阵列",   "钢筋锈蚀数据色谱",
        "钢筋锈蚀电位等值线图", "钢筋锈蚀等值区色谱", "钢筋锈蚀模拟化色谱"};
    return kTitles[ItemIndex(item)];
}

}  // namespace corvane
