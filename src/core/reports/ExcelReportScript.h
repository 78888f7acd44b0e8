#pragma once

#include "document/Project.h"
#include "platform/Progress.h"
#include "reports/WorkbookSession.h"

namespace corvane {

inline constexpr char kExcelSheetName[] = "zuHalvik-锈蚀仪报表";
inline constexpr char kNoZoneSelectedText[] = "当前没有选中的工程文件!";

// Whether any zone takes part in the reports.
bool HasTickedZone(const Project& project);

// Lists the ticked zones' points into the sheet: per zone (numbered 1, 2, ...
// in project order) five header lines merged over columns A to E, the column
// heads, then one row per point with its index, value, position and the
// corrosion probability of its class on the potential-test criteria. Zones
// follow each other without empty rows. Returns false when `progress` asked
// to stop.
bool RunExcelReport(WorkbookSession& book, const Project& project,
                    ProgressSink* progress = nullptr);

}  // namespace corvane
