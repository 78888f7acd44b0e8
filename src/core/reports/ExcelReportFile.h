#pragma once

#include <filesystem>

#include "document/Project.h"
#include "platform/Progress.h"
#include "reports/ReportOutcome.h"
#include "reports/ReportSettings.h"

namespace corvane {

inline constexpr char kCreateExcelFailedText[] = "创建Excel服务失败!";

// Writes the Excel sheet of the project's ticked zones atomically to
// `output`, created `today`. The caller has made sure that some zone is ticked.
ReportOutcome WriteExcelReport(const std::filesystem::path& output, const Project& project,
                               const ReportDate& today, ProgressSink* progress = nullptr);

}  // namespace corvane
