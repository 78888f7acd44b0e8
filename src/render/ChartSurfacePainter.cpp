#include "render/ChartSurfacePainter.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include "charts/ChartImage.h"
#include "contour/ContourCanvas.h"
#include "render/ChartText.h"
#include "render/RenderColor.h"

namespace render {
namespace {

using corvane::ChartModel;
using corvane::DisplayItem;
using corvane::IntRect;

// The contour map is laid out in low-English units (0.01 inch, y upwards)
// of a 96-dpi surface, on screen and off.
constexpr int kContourDpi = 96;

int ToDevice(int logical) {
    return static_cast<int>(qRound(static_cast<double>(logical) * kContourDpi / 100.0));
}

class PainterContourCanvas final : public corvane::ContourCanvas {
public:
    explicit PainterContourCanvas(QPainter& painter) : painter_(painter) {}
    IntRect DeviceToLogical(const IntRect& device) const override {
        return corvane::LoEnglishFromDevice(device, kContourDpi, kContourDpi);
    }
    void SetPen(corvane::COLORREF color) override {
        saved_ = painter_.pen();
        painter_.setPen(QPen(ToQColor(color), 0));
    }
    void RestorePen() override { painter_.setPen(saved_); }
    void MoveTo(int x, int y) override { current_ = QPoint(ToDevice(x), ToDevice(-y)); }
    void LineTo(int x, int y) override {
        const QPoint next(ToDevice(x), ToDevice(-y));
        painter_.drawLine(current_, next);
        current_ = next;
    }

private:
    QPainter& painter_;
    QPen saved_;
    QPoint current_;
};

// Runs the contour map's drawing for its nearest-point search only.
class PickingCanvas final : public corvane::ContourCanvas {
public:
    IntRect DeviceToLogical(const IntRect& device) const override {
        return corvane::LoEnglishFromDevice(device, kContourDpi, kContourDpi);
    }
    void SetPen(corvane::COLORREF) override {}
    void RestorePen() override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
};

}  // namespace

QColor ChartBackground() {
    return QGuiApplication::palette().color(QPalette::Base);
}

QImage RenderChartImage(const ChartModel& m, const QColor& background,
                        corvane::ProgressSink* progress) {
    if (!corvane::DrawnFromImage(m.item) || m.extent.Width() <= 0 || m.extent.Height() <= 0) {
        return {};
    }
    QImage image(m.extent.Width(), m.extent.Height(), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const corvane::COLORREF bg =
        corvane::MakeRgb(background.red(), background.green(), background.blue());
    if (!corvane::FillChartImage(m, reinterpret_cast<std::uint32_t*>(image.bits()),
                                 static_cast<std::size_t>(image.bytesPerLine()) / 4, bg,
                                 progress)) {
        return {};
    }
    return image;
}

QFont DataArrayFont(const QString& text, int cellWidth, int cellHeight) {
    int height = 16;
    QFont font;
    for (;;) {
        --height;
        font = ChartFont(kHeiTi, height);
        if (height < 7 || (TextWidth(font, text) <= cellWidth && height <= cellHeight)) {
            return font;
        }
    }
}

void PaintDataArray(QPainter& painter, const ChartModel& m, QPoint scroll) {
    painter.save();
    QPen dotted(QColor(172, 168, 153), 0, Qt::DotLine);
    painter.setBrush(Qt::NoBrush);
    // Cells are all of one size, and values repeat: fit each text once.
    QHash<QString, QFont> fonts;
    for (const corvane::PointCell& c : m.cells()) {
        const QString text = QString::number(c.value);
        auto found = fonts.find(text);
        if (found == fonts.end()) {
            found = fonts.insert(text, DataArrayFont(text, c.right - c.left, c.bottom - c.top));
        }
        const QFont& font = *found;
        const int left = c.left - scroll.x(), top = c.top - scroll.y();
        const int right = c.right - scroll.x(), bottom = c.bottom - scroll.y();
        painter.setPen(dotted);
        const QPoint corners[] = {{left - 1, top - 1},
                                  {right - 1, top - 1},
                                  {right - 1, bottom - 1},
                                  {left - 1, bottom - 1},
                                  {left - 1, top - 1}};
        painter.drawPolyline(corners, 5);
        painter.setPen(Qt::black);
        const int x = left + ((right - left) - TextWidth(font, text)) / 2;
        const int y = top + ((bottom - top) - font.pixelSize()) / 2;
        DrawCellText(painter, x, y, text, font);
    }
    painter.restore();
}

namespace {

// Draws the map on `canvas` with the nearest-point search around `pick`.
ContourPick DrawContour(corvane::ContourCanvas& canvas, const ChartModel& m, QPoint scroll,
                        QPoint pick) {
    ContourPick result;
    corvane::CContour& contour = *m.contour;
    if (pick.x() >= 0) {
        const IntRect p = corvane::LoEnglishFromDevice({pick.x(), pick.y(), pick.x(), pick.y()},
                                                       kContourDpi, kContourDpi);
        contour.pickPoint = {p.left, p.top};
    } else {
        contour.pickPoint = {-1, -1};
    }
    contour.nearestPoint = {-1, -1};
    contour.nearestDistance = -1;
    const IntRect rect{-scroll.x(), -scroll.y(), m.extent.Width() - scroll.x(),
                       m.extent.Height() - scroll.y()};
    contour.Draw(canvas, rect);
    if (pick.x() >= 0 && contour.nearestDistance >= 0) {
        result.found = true;
        result.point =
            QPoint(ToDevice(contour.nearestPoint.x), ToDevice(-contour.nearestPoint.y)) + scroll;
        result.level = contour.nearestLevel;
    }
    return result;
}

bool HasLines(const ChartModel& m) {
    return m.contour && !m.contour->Lines().empty();
}

}  // namespace

ContourPick PaintContourMap(QPainter& painter, const ChartModel& m, QPoint scroll, QPoint pick) {
    if (!HasLines(m)) {
        return {};
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PainterContourCanvas canvas(painter);
    const ContourPick result = DrawContour(canvas, m, scroll, pick);
    painter.restore();
    return result;
}

ContourPick PickContour(const ChartModel& m, QPoint scroll, QPoint pick) {
    if (!HasLines(m)) {
        return {};
    }
    PickingCanvas canvas;
    return DrawContour(canvas, m, scroll, pick);
}

ContourPick PaintChartView(QPainter& painter, const ChartModel& m, const QImage& image,
                           QPoint scroll, QSize size, const QColor& background, QPoint pick) {
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (m.item == DisplayItem::DataArray) {
        PaintDataArray(painter, m, scroll);
    } else if (m.item == DisplayItem::ContourMap) {
        return PaintContourMap(painter, m, scroll, pick);
    } else if (!image.isNull()) {
        painter.drawImage(QPoint(0, 0), image, QRect(scroll, size));
    }
    return {};
}

void PaintCellFrame(QPainter& painter, const corvane::PointCell& c, QPoint scroll,
                    const QColor& colour, bool invert) {
    painter.save();
    if (invert) {
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    }
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const int left = c.left - scroll.x() + 1, top = c.top - scroll.y() + 1;
    const int right = c.right - scroll.x() - 1, bottom = c.bottom - scroll.y() - 1;
    const QPoint corners[] = {
        {left - 1, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top - 1}};
    painter.drawPolyline(corners, 5);
    painter.restore();
}

void PaintCrosshair(QPainter& painter, QPoint position, const QRect& span, const QColor& colour) {
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(colour, 0));
    painter.drawLine(span.left(), position.y(), span.right(), position.y());
    painter.drawLine(position.x(), span.top(), position.x(), span.bottom());
    painter.restore();
}

QImage RenderChartSurface(const ChartModel& m, const QColor& background) {
    if (corvane::DrawnFromImage(m.item)) {
        return RenderChartImage(m, background);
    }
    if (m.extent.Width() <= 0 || m.extent.Height() <= 0) {
        return {};
    }
    QImage image(m.extent.Width(), m.extent.Height(), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    if (m.item == DisplayItem::DataArray) {
        PaintDataArray(painter, m, QPoint());
    } else {
        PaintContourMap(painter, m, QPoint());
    }
    return image;
}

}  // namespace render
