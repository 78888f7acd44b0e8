#pragma once

#include <QRectF>

#include "reports/PrintedPage.h"

class QPainter;

namespace render {

// Plays a printed page on a printer, a PDF writer or an image. The painter's
// origin is the top-left corner of the printable area (where QPrinter and
// QPdfWriter put it); the page is drawn in twips, scaled to the device's
// resolution, with "黑体" for the title, "宋体" for the text and a black pen of
// 15 twips.
void PaintPrintedPage(QPainter& painter, const corvane::PrintedPage& page);

// Plays a page as the print-setup dialog's miniature: the A4 page in units
// mapped onto `pageRect` (pixels), texts in grey "宋体" 4 pixels high, rules
// one pixel wide.
void PaintPageMiniature(QPainter& painter, const QRectF& pageRect,
                        const corvane::PrintedPage& page);

}  // namespace render
