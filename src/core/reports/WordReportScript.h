#pragma once

#include "document/Project.h"
#include "platform/Progress.h"
#include "reports/ReportSettings.h"
#include "reports/WordSession.h"

namespace corvane {

// Fills a document made from the report template: the cover and project
// blanks, the overview paragraph, one section with a result table per
// ticked zone (numbered 1, 2, ... in project order), then the closing page
// with the page count, dates, participants and testing unit. The zones'
// statistics must be current. Returns false when `progress` asked to stop
// (the document is then incomplete and should be dropped).
bool RunWordReport(WordSession& word, const Project& project, const ReportSettings& settings,
                   const ReportDate& today, ProgressSink* progress = nullptr);

// The text of the ratio column: "%d%%" of trunc(n / N x 100), the quotient
// taken first; "0%" for a zone without points.
std::string RatioText(int count, int total);

}  // namespace corvane
