#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "document/Project.h"
#include "platform/Progress.h"
#include "reports/ReportOutcome.h"
#include "reports/ReportSettings.h"
#include "reports/WordReportScript.h"

namespace corvane {

inline constexpr char kReportTemplateName[] = "CorvaneReport.docx";
inline constexpr char kCreateWordFailedText[] = "创建Word2000服务失败!";

// Where the report template is looked for, in order: beside the running
// program, then the installed share folder (relative to the program, then
// the one it was built for).
std::vector<std::filesystem::path> ReportTemplateCandidates();
// The first candidate that exists; empty when there is none, with the places
// looked at in `error`.
std::filesystem::path FindReportTemplate(std::string* error = nullptr);

class DocxDocument;

// Fills `doc` with the Word report of the project's ticked zones, made from
// the template.
ReportOutcome BuildWordReport(const std::filesystem::path& templatePath, const Project& project,
                              const ReportSettings& settings, const ReportDate& today,
                              ProgressSink* progress, DocxDocument& doc,
                              const ZonePictureFn& picture = {});

// Builds the report as BuildWordReport does (with `picture`, each zone's
// picture after its table) and writes it atomically to `output` (an existing file
// stays as it was unless the new one was written completely).
ReportOutcome WriteWordReport(const std::filesystem::path& templatePath,
                              const std::filesystem::path& output, const Project& project,
                              const ReportSettings& settings, const ReportDate& today,
                              ProgressSink* progress = nullptr, const ZonePictureFn& picture = {});

}  // namespace corvane
