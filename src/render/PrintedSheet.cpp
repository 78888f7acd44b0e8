#include "render/PrintedSheet.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "render/PagePainter.h"

namespace render {

using namespace corvane;

bool PaintSheetPages(QPainter& painter, QPagedPaintDevice& device, const Project& project,
                     const PrintSettings& settings, const PrintDate& today, int firstPage,
                     int lastPage, ProgressSink* progress) {
    for (int page = firstPage; page <= lastPage; ++page) {
        if (progress) {
            if (progress->IsCancelled()) {
                return false;
            }
            progress->SetProgress(100 * (page - firstPage) / (lastPage - firstPage + 1));
        }
        if (page > firstPage) {
            device.newPage();
        }
        PrintedPage ops;
        LayoutPages(project, settings, today, page, &ops);
        PaintPrintedPage(painter, ops);
    }
    return true;
}

SheetPdfResult WriteSheetPdf(const QString& path, const Project& project,
                             const PrintSettings& settings, const PrintDate& today, QString* error,
                             ProgressSink* progress) {
    const int pageCount = LayoutPages(project, settings, today, 0, nullptr);
    if (pageCount < 1) {
        return SheetPdfResult::NoZones;
    }
    QSaveFile file(path);
    auto fail = [&] {
        if (error) {
            *error = file.errorString();
        }
        return SheetPdfResult::Failed;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return fail();
    }
    bool painted = false;
    {
        QPdfWriter pdf(&file);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setCreator(QStringLiteral("Corvane"));
        pdf.setTitle(QStringLiteral("钢筋半电池电位检测记录表"));
        QPainter painter;
        if (painter.begin(&pdf)) {
            painted =
                PaintSheetPages(painter, pdf, project, settings, today, 1, pageCount, progress);
            painter.end();
        }
    }
    if (!painted) {
        file.cancelWriting();
        return progress && progress->IsCancelled() ? SheetPdfResult::Cancelled : fail();
    }
    if (!file.commit()) {
        return fail();
    }
    return SheetPdfResult::Written;
}

}  // namespace render
