#include "reports/PageLayout.h"

#include <cstdio>
#include <string>

#include "assessment/PointJudgement.h"

namespace corvane {
namespace {

using namespace pageunits;

constexpr COLORREF kGrey = MakeRgb(200, 200, 200);
constexpr int kRow = 12;             // height of a table row
constexpr int kBodyTop = kTop + 12;  // where the body starts, also after a break
constexpr int kBodyEnd = kBottom - 18;
// The table's column lines: index | potential | X | Y | probability.
constexpr int kColumns[] = {kLeft + 50, kLeft + 120, kLeft + 190, kLeft + 260};

PageText At(int x, int y, std::string text) {
    return PageText{
        {x, y, x, y}, PageAlign::Left, PageVAlign::Top, PageFont::Text, std::move(text)};
}

PageText InBox(PageRect box, PageAlign align, PageVAlign valign, std::string text) {
    return PageText{box, align, valign, PageFont::Text, std::move(text)};
}

void AddHeaderAndFooter(const PrintSettings& s, const std::string& pageNumber,
                        std::vector<PageOp>& ops) {
    static constexpr PageAlign kAlign[] = {PageAlign::Left, PageAlign::Centre, PageAlign::Right};
    const PageAlign numberAlign = kAlign[(s.pageNumberPosition % 3 + 3) % 3];
    const bool numberAtTop = s.printPageNumber && s.PageNumberAtTop();
    const bool numberAtBottom = s.printPageNumber && !s.PageNumberAtTop();
    if (s.printHeader || numberAtTop) {
        const PageRect band{kLeft, kTop, kRight, kTop + 9};
        ops.push_back(PageLine{kLeft, kTop + 10, kRight, kTop + 10});
        if (s.printHeader) {
            ops.push_back(InBox(band, PageAlign::Centre, PageVAlign::Bottom, s.headerText));
        }
        if (numberAtTop) {
            ops.push_back(InBox(band, numberAlign, PageVAlign::Bottom, pageNumber));
        }
    }
    if (s.printFooter || numberAtBottom) {
        const PageRect band{kLeft, kBottom - 15, kRight, kBottom};
        ops.push_back(PageLine{kLeft, kBottom - 18, kRight, kBottom - 18});
        if (s.printFooter) {
            ops.push_back(InBox(band, PageAlign::Centre, PageVAlign::Top, s.footerText));
        }
        if (numberAtBottom) {
            ops.push_back(InBox(band, numberAlign, PageVAlign::Top, pageNumber));
        }
    }
}

// Walks the sheet from page 1, keeping the page counter and the pen's y, and
// records the operations only while the counter is on the requested page.
class SheetWalker {
public:
    SheetWalker(const Project& project, const PrintDate& today, int page, PrintedPage* out)
        : project_(project), today_(today), target_(out ? page : 0), out_(out) {}

    int Walk() {
        Title();
        for (int z = 0, k = 0; z < project_.ZoneCount(); ++z) {
            if (project_.zones[static_cast<std::size_t>(z)].ticked) {
                Zone(z, ++k);
            }
            if (out_ && page_ > target_) {
                break;  // the requested page is complete
            }
        }
        return page_;
    }

private:
    bool Drawing() const { return page_ == target_; }
    template <typename Op>
    void Add(Op op) {
        out_->ops.emplace_back(std::move(op));
    }
    void BreakIfPast(int needed) {
        if (y_ + needed > kBodyEnd) {
            ++page_;
            y_ = kBodyTop;
        }
    }

    void Title() {
        if (Drawing()) {
            Add(PageText{{kLeft, kTop + 18, kRight, kTop + 35},
                         PageAlign::Centre,
                         PageVAlign::Top,
                         PageFont::Title,
                         "钢筋半电池电位检测记录表"});
        }
        y_ += 30;
        if (Drawing()) {
            int ticked = 0;
            for (const ZoneRecord& zone : project_.zones) {
                ticked += zone.ticked ? 1 : 0;
            }
            const MemberInfo& member = project_.header.member;
            char date[64];
            std::snprintf(date, sizeof date, "打印日期：%04d年%d月%d日", today_.year, today_.month,
                          today_.day);
            Add(At(kLeft, y_, "工程名称："));
            Add(At(kLeft + 180, y_, "构件名(描述信息)：" + member.memberName.Utf8()));
            Add(At(kLeft, y_ + 12, "检测依据："));
            Add(At(kLeft + 180, y_ + 12, "检测仪器："));
            Add(At(kLeft, y_ + 24, "测区数：" + std::to_string(ticked)));
            Add(At(kLeft + 180, y_ + 24, date));
            Add(PageLine{kLeft + 10, y_ + 35, kRight - 10, y_ + 35});
        }
        y_ += 40;
    }

    void Zone(int zoneIndex, int number) {
        const ZoneRecord& zone = project_.zones[static_cast<std::size_t>(zoneIndex)];
        BreakIfPast(50);
        if (Drawing()) {
            Add(At(kLeft, y_, "测区：" + std::to_string(number)));
            Add(At(kLeft, y_ + 12, "测区名(描述信息)：" + zone.zoneName.Utf8()));
            Add(At(kLeft + 180, y_ + 12,
                   "环境检测温度：" + std::to_string(zone.temperature) + "度"));
            Add(At(kLeft, y_ + 24, "测点数：" + std::to_string(zone.PointCount())));
            Add(At(kLeft + 180, y_ + 24,
                   "测点间距：X=" + std::to_string(zone.spacingX) +
                       "(cm)，Y=" + std::to_string(zone.spacingY) + "(cm)"));
            Add(At(kLeft, y_ + 36,
                   zone.IsPotentialTest() ? "测试类型：电位测试" : "测试类型：梯度测试"));
            if (NamesElectrode(project_.header, zone)) {
                Add(At(kLeft + 180, y_ + 36,
                       std::string("参比电极：") + ElectrodeName(project_.header.electrode)));
            }
        }
        y_ += 50;
        if (zone.points.empty()) {
            return;
        }
        BreakIfPast(25);
        if (Drawing()) {
            Add(PageFill{{kLeft, y_, kRight, y_ + kRow}, kGrey});
            RowLines();
            static constexpr const char* kHead[] = {"测点索引", "电位值(mV)", "X向位置(cm)",
                                                    "Y向位置(cm)", "锈蚀概率"};
            int left = kLeft;
            for (int c = 0; c < 5; ++c) {
                const int right = c < 4 ? kColumns[c] : kRight;
                Add(InBox({left, y_, right, y_ + kRow}, PageAlign::Centre, PageVAlign::Centre,
                          kHead[c]));
                left = right;
            }
        }
        y_ += kRow;
        const CorrosionCriteria& criteria = project_.header.criteria[0];
        for (int i = 0; i < zone.PointCount(); ++i) {
            BreakIfPast(kRow + 1);
            if (Drawing()) {
                const PointRecord& p = zone.points[static_cast<std::size_t>(i)];
                Add(PageFill{{kLeft, y_, kColumns[0], y_ + kRow}, kGrey});
                RowLines();
                Add(InBox({kLeft, y_, kColumns[0], y_ + kRow}, PageAlign::Centre,
                          PageVAlign::Centre, std::to_string(i + 1)));
                Add(Cell(kLeft + 60, kColumns[1], p.potential));
                Add(Cell(kLeft + 130, kColumns[2], p.x));
                Add(Cell(kLeft + 200, kColumns[3], p.y));
                Add(InBox({kColumns[3], y_, kRight, y_ + kRow}, PageAlign::Centre,
                          PageVAlign::Centre,
                          ProbabilityText(criteria, ClassifyPoint(project_, zoneIndex, i))));
            }
            y_ += kRow;
        }
        y_ += 10;
    }

    PageText Cell(int left, int right, int value) const {
        return InBox({left, y_, right, y_ + kRow}, PageAlign::Left, PageVAlign::Centre,
                     std::to_string(value));
    }

    // The outer lines of the row at y and its column lines.
    void RowLines() {
        Add(PageLine{kLeft, y_, kRight, y_});
        Add(PageLine{kLeft, y_ + kRow, kRight, y_ + kRow});
        Add(PageLine{kLeft, y_, kLeft, y_ + kRow});
        Add(PageLine{kRight, y_, kRight, y_ + kRow});
        for (int x : kColumns) {
            Add(PageLine{x, y_, x, y_ + kRow});
        }
    }

    const Project& project_;
    const PrintDate today_;
    const int target_;  // 0 while only counting
    PrintedPage* out_;
    int page_ = 1;
    int y_ = kBodyTop;
};

}  // namespace

int LayoutPages(const Project& project, const PrintSettings& settings, const PrintDate& today,
                int page, PrintedPage* out) {
    if (project.zones.empty()) {
        return -1;
    }
    const int pageCount = SheetWalker(project, today, 0, nullptr).Walk();
    if (out && page >= 1 && page <= pageCount) {
        AddHeaderAndFooter(settings, PageNumberText(settings, page, pageCount), out->ops);
        SheetWalker(project, today, page, out).Walk();
    }
    return pageCount;
}

Project SheetSnapshot(const Project& project) {
    Project copy;
    copy.header = project.header;
    copy.zones.reserve(project.zones.size());
    for (const ZoneRecord& zone : project.zones) {
        ZoneRecord& z = copy.zones.emplace_back();
        z.testType = zone.testType;
        z.zoneName = zone.zoneName;
        z.zoneDesc = zone.zoneDesc;
        z.ticked = zone.ticked;
        z.spacingX = zone.spacingX;
        z.spacingY = zone.spacingY;
        z.temperature = zone.temperature;
        if (zone.ticked) {
            z.points = zone.points;
        }
    }
    return copy;
}

PrintedPage LayoutSetupSample(const PrintSettings& settings) {
    PrintedPage page;
    AddHeaderAndFooter(settings, PageNumberText(settings, 1, 1), page.ops);
    page.ops.push_back(InBox({kLeft, kTop + 16, kRight, kTop + 28}, PageAlign::Centre,
                             PageVAlign::Top, "zuHalvik-锈蚀仪 钢筋锈蚀仪测量数据结果"));
    static constexpr const char* kLines[] = {"测试日期：2007.7.13",
                                             "构件号(构件描述)：0001(0001)",
                                             "测区数：10",
                                             "测区1：",
                                             "构区编号(测区描述)：0001(0001)",
                                             "测点间距：X=20(cm)  Y=20(cm)",
                                             "显示范围：Max=-50(mV)  Min=-400(mV)",
                                             "测试类型：电位测试",
                                             "测点数：10",
                                             "测点数据"};
    int y = kTop + 40;
    for (const char* line : kLines) {
        page.ops.push_back(At(kLeft, y, line));
        y += 18;
    }
    // A few empty rows stand for the point table.
    for (int row = 0; row <= 4; ++row) {
        page.ops.push_back(PageLine{kLeft, y + row * kRow, kRight, y + row * kRow});
    }
    for (int x : {kLeft, kColumns[0], kColumns[1], kColumns[2], kColumns[3], kRight}) {
        page.ops.push_back(PageLine{x, y, x, y + 4 * kRow});
    }
    return page;
}

}  // namespace corvane
