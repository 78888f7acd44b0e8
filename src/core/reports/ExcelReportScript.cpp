#include "reports/ExcelReportScript.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "assessment/PointJudgement.h"

namespace corvane {
namespace {

constexpr int kColumns = 5;
constexpr std::array<const char*, kColumns> kHeads{"测点索引", "电位值(mV)", "X向位置(cm)",
                                                   "Y向位置(cm)", "锈蚀概率"};

std::string Num(int v) {
    return std::to_string(v);
}

}  // namespace

bool HasTickedZone(const Project& project) {
    return std::any_of(project.zones.begin(), project.zones.end(),
                       [](const ZoneRecord& z) { return z.ticked != 0; });
}

bool RunExcelReport(WorkbookSession& book, const Project& project, ProgressSink* progress) {
    book.SetSheetName(kExcelSheetName);
    const CorrosionCriteria& criteria = project.header.criteria[0];
    const int zoneCount = project.ZoneCount();
    int row = 1;
    int k = 1;
    for (int zi = 0; zi < zoneCount; ++zi) {
        if (progress && progress->IsCancelled()) {
            return false;
        }
        const ZoneRecord& zone = project.zones[static_cast<std::size_t>(zi)];
        if (!zone.ticked) {
            continue;
        }
        std::vector<std::string> header{
            "测区：" + Num(k),
            "测区名(描述信息)：" + zone.zoneName.Utf8() + "(" + zone.zoneDesc.Utf8() + ")",
            "测点数：" + Num(zone.PointCount()),
            zone.IsPotentialTest() ? "测试类型：电位测试" : "测试类型：梯度测试",
            "测点间距：X=" + Num(zone.spacingX) + "(cm)，Y=" + Num(zone.spacingY) + "(cm)",
        };
        if (NamesElectrode(project.header, zone)) {
            header.insert(header.begin() + 4,
                          std::string("参比电极：") + ElectrodeName(project.header.electrode));
        }
        for (const std::string& line : header) {
            book.SetCellText(row, 1, line);
            book.Merge(row, 1, 1, kColumns);
            ++row;
        }
        for (int c = 0; c < kColumns; ++c) {
            book.SetCellText(row, c + 1, kHeads[static_cast<std::size_t>(c)]);
        }
        ++row;
        for (int j = 0; j < zone.PointCount(); ++j) {
            const PointRecord& p = zone.points[static_cast<std::size_t>(j)];
            book.SetCellText(row, 1, Num(j + 1));
            book.SetCellText(row, 2, Num(p.potential));
            book.SetCellText(row, 3, Num(p.x));
            book.SetCellText(row, 4, Num(p.y));
            book.SetCellText(row, 5, ProbabilityText(criteria, ClassifyPoint(project, zi, j)));
            ++row;
        }
        ++k;
        if (progress) {
            progress->SetProgress(100 * (zi + 1) / zoneCount);
        }
    }
    return true;
}

}  // namespace corvane
