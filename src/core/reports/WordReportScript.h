#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "document/Project.h"
#include "platform/Progress.h"
#include "reports/ReportSettings.h"
#include "reports/WordSession.h"

namespace corvane {

// A picture for a zone's section: PNG bytes and the size on the page.
struct ReportPicture {
    std::vector<std::uint8_t> png;
    double widthPoints = 0.0;
    double heightPoints = 0.0;
};
// Draws the picture of a zone (called once per reported zone, possibly on a
// worker thread); nothing leaves the section without one.
using ZonePictureFn =
    std::function<std::optional<ReportPicture>(const ProjectHeader&, const ZoneRecord&)>;

// Fills a document made from the report template: the cover and project
// blanks, the overview paragraph, one section with a result table per
// ticked zone (numbered 1, 2, ... in project order), then the closing page
// with the page count, dates, participants and testing unit. The zones'
// statistics must be current. With `picture`, each zone's picture follows its
// result table. Returns false when `progress` asked to stop (the document is
// then incomplete and should be dropped).
bool RunWordReport(WordSession& word, const Project& project, const ReportSettings& settings,
                   const ReportDate& today, ProgressSink* progress = nullptr,
                   const ZonePictureFn& picture = {});

// The text of the ratio column: "%d%%" of trunc(n / N x 100), the quotient
// taken first; "0%" for a zone without points.
std::string RatioText(int count, int total);

}  // namespace corvane
