#pragma once

#include <QString>

#include "document/Project.h"
#include "platform/Progress.h"
#include "reports/PageLayout.h"

class QPagedPaintDevice;
class QPainter;

namespace render {

// Draws pages `firstPage`..`lastPage` of the record sheet on a printer or a
// PDF writer that `painter` is active on, one device page each. Progress
// goes to `progress` page by page, and a cancel there stops before the next
// page; false when it stopped.
bool PaintSheetPages(QPainter& painter, QPagedPaintDevice& device, const corvane::Project& project,
                     const corvane::PrintSettings& settings, const corvane::PrintDate& today,
                     int firstPage, int lastPage, corvane::ProgressSink* progress = nullptr);

enum class SheetPdfResult { Written, NoZones, Cancelled, Failed };

// Writes the whole record sheet as an A4 PDF whose printable area is the
// page. `path` is replaced only by a complete file; on Failed, `error` says
// why.
SheetPdfResult WriteSheetPdf(const QString& path, const corvane::Project& project,
                             const corvane::PrintSettings& settings,
                             const corvane::PrintDate& today, QString* error = nullptr,
                             corvane::ProgressSink* progress = nullptr);

}  // namespace render
