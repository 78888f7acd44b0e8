#pragma once

#include "document/Project.h"
#include "reports/PrintSettings.h"
#include "reports/PrintedPage.h"

namespace corvane {

struct PrintDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The test record sheet "钢筋半电池电位检测记录表" of the ticked zones: the
// title and project block on page 1, then per ticked zone its block and the
// table of its points with each point's corrosion probability, broken onto
// as many pages as it takes (a table continued on the next page gets no new
// head). Every page carries the header, footer and page number the settings
// ask for.
//
// Returns the number of pages, or -1 when the project has no zones. When
// `out` is given, it receives the operations of page `page` (from 1); a page
// outside the sheet leaves it empty. Laying out one page walks the sheet up
// to that page but formats only that page's texts: the pages before it cost
// a few additions per point.
int LayoutPages(const Project& project, const PrintSettings& settings, const PrintDate& today,
                int page, PrintedPage* out);

// What the sheet reads of a project: the header and every zone without its
// rasters and level lists (the points of ticked zones only). Printing on a
// worker works on this copy while the document stays free.
Project SheetSnapshot(const Project& project);

// The sample page of the print-setup dialog's miniature: the header, footer
// and page number of page 1 with the given settings around a few sample
// body texts.
PrintedPage LayoutSetupSample(const PrintSettings& settings);

}  // namespace corvane
