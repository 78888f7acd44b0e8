#include "render/ChartFramePainter.h"

#include <QPainter>

#include "charts/AxisTicks.h"
#include "charts/ChartFrameLayout.h"
#include "charts/ChartLegend.h"
#include "render/ChartSurfacePainter.h"
#include "render/ChartText.h"
#include "render/RenderColor.h"

namespace render {
namespace {

using corvane::ChartLegend;
using corvane::ChartModel;
using corvane::DisplayItem;

const QColor kTitleColour(124, 159, 211);

QString Text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRect ToQRect(const corvane::IntRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Draws the glyph of a class scaled to the sample: black ink on white.
void PaintGlyphSample(QPainter& painter, const QRect& sample, int glyph) {
    const int s = sample.width();
    QImage image(s, s, QImage::Format_RGB32);
    for (int py = 0; py < s; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < s; ++px) {
            line[px] = corvane::GlyphInk(glyph, px, py, s) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    painter.drawImage(sample.topLeft(), image);
}

void PaintBevel(QPainter& painter, const QRect& r, const QColor& topLeft,
                const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

}  // namespace

void PaintTitleArea(QPainter& painter, QSize size, const ChartModel* model, int scrollX,
                    const QColor& background) {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (model != nullptr) {
        const int w = size.width(), h = size.height();
        const QFont axisFont = ChartFont(kHeiTi, 12);
        painter.setPen(Qt::black);
        painter.drawLine(0, h - 1, w, h - 1);
        DrawCellText(painter, 0, h - 29, QStringLiteral("X向(m)"), axisFont);
        if (!model->cells().empty()) {
            for (const corvane::AxisTick& t : corvane::AxisTicks(*model, false, scrollX, w)) {
                painter.drawLine(t.position, h - 1, t.position, h - 6);
                DrawCellText(painter, t.position, h - 17, Text(t.label), axisFont);
            }
        }
        const QFont titleFont = ChartFont(kLiShu, 24);
        const QString title = QString::fromUtf8(corvane::ItemTitle(model->item));
        painter.setPen(kTitleColour);
        DrawCellText(painter, (w - TextWidth(titleFont, title)) / 2, 0, title, titleFont);
    }
    painter.restore();
}

void PaintYAxisArea(QPainter& painter, QSize size, const ChartModel* model, int scrollY,
                    const QColor& background) {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (model != nullptr) {
        const int w = size.width(), h = size.height();
        const QFont axisFont = ChartFont(kHeiTi, 12);
        painter.setPen(Qt::black);
        painter.drawLine(w - 1, 0, w - 1, h);
        DrawCellTextUpward(painter, w - 29, 35, QStringLiteral("Y向(m)"), axisFont);
        if (!model->cells().empty()) {
            for (const corvane::AxisTick& t : corvane::AxisTicks(*model, true, scrollY, h)) {
                painter.drawLine(w - 1, t.position, w - 6, t.position);
                const QString label = Text(t.label);
                DrawCellTextUpward(painter, w - 17, t.position + TextWidth(axisFont, label), label,
                                   axisFont);
            }
        }
    }
    painter.restore();
}

void PaintLegend(QPainter& painter, QSize size, const ChartModel* model, LegendState state,
                 const QColor& background) {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (model == nullptr) {
        painter.restore();
        return;
    }
    const int w = size.width(), h = size.height();
    const ChartLegend g = corvane::ComputeLegend(*model, h);
    painter.setPen(Qt::black);
    switch (model->item) {
        case DisplayItem::DataIcons:
        case DisplayItem::DataSpectrum: {
            const QFont font = ChartFont(kHeiTi, g.fontHeight);
            for (const ChartLegend::ClassRow& row : g.rows) {
                const QRect sample = ToQRect(row.sample);
                if (model->item == DisplayItem::DataIcons) {
                    PaintGlyphSample(painter, sample, row.spectrumClass);
                } else {
                    painter.fillRect(sample, ToQColor(corvane::SpectrumClassColour(
                                                 model->range.potentialTest, row.spectrumClass)));
                }
                if (!row.label.empty()) {
                    DrawCellText(painter, row.labelX, row.labelCentreY - font.pixelSize() / 2,
                                 Text(row.label), font);
                }
            }
            break;
        }
        case DisplayItem::ContourMap:
        case DisplayItem::SimulatedSpectrum: {
            for (std::size_t i = 0; i < g.barRows.size(); ++i) {
                const int y = g.bar.top + static_cast<int>(i);
                painter.setPen(ToQColor(g.barRows[i]));
                painter.drawLine(g.bar.left, y, g.bar.right - 1, y);
            }
            painter.setPen(Qt::black);
            const QFont font = ChartFont(kHeiTi, g.barFontHeight);
            DrawCellText(painter, g.topText.x, g.topText.y, Text(g.topText.text), font);
            DrawCellText(painter, g.bottomText.x, g.bottomText.y - font.pixelSize(),
                         Text(g.bottomText.text), font);
            break;
        }
        case DisplayItem::ZoneSpectrum: {
            const QFont font = ChartFont(kHeiTi, g.boundFontHeight);
            for (const ChartLegend::BoundMark& mark : g.bounds) {
                painter.fillRect(ToQRect(mark.fill), ToQColor(mark.colour));
            }
            for (const ChartLegend::BoundMark& mark : g.bounds) {
                DrawCellText(painter, 50, mark.y - font.pixelSize() / 2, Text(mark.label), font);
            }
            break;
        }
        case DisplayItem::DataArray:
            break;
    }
    painter.setPen(Qt::black);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(w - 1, h - 1, 0, h - 1);
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 1, 0);
    if (state == LegendState::Hot) {
        PaintBevel(painter, QRect(1, 1, w - 2, h - 2), QColor(250, 195, 88), QColor(229, 151, 0));
        PaintBevel(painter, QRect(2, 2, w - 4, h - 4), QColor(254, 221, 149), QColor(250, 195, 88));
    } else if (state == LegendState::Pressed) {
        PaintBevel(painter, QRect(1, 1, w - 2, h - 2), QColor(218, 216, 206),
                   QColor(230, 229, 223));
        PaintBevel(painter, QRect(2, 2, w - 4, h - 4), QColor(216, 212, 203),
                   QColor(228, 227, 220));
    }
    painter.restore();
}

namespace {

// Paints one area of the frame in its own coordinates, clipped to it.
template <typename Paint>
void PaintArea(QPainter& painter, const corvane::IntRect& area, Paint paint) {
    if (area.Width() <= 0 || area.Height() <= 0) {
        return;
    }
    painter.save();
    painter.translate(area.left, area.top);
    painter.setClipRect(QRect(0, 0, area.Width(), area.Height()));
    paint(QSize(area.Width(), area.Height()));
    painter.restore();
}

}  // namespace

void PaintFrame(QPainter& painter, const corvane::ChartFrameLayout& layout, DisplayItem item,
                const ChartModel* model, QPoint scroll, LegendState legend,
                const QColor& background) {
    PaintArea(painter, layout.title,
              [&](QSize s) { PaintTitleArea(painter, s, model, scroll.x(), background); });
    PaintArea(painter, layout.yAxis,
              [&](QSize s) { PaintYAxisArea(painter, s, model, scroll.y(), background); });
    if (item != DisplayItem::DataArray) {
        PaintArea(painter, layout.legend,
                  [&](QSize s) { PaintLegend(painter, s, model, legend, background); });
    }
}

QImage RenderChartPage(const ChartModel& model, QSize size, const QColor& background) {
    QImage page(size, QImage::Format_ARGB32_Premultiplied);
    if (page.isNull()) {
        return {};
    }
    page.fill(background);
    const corvane::ChartFrameLayout f =
        corvane::ComputeFrameLayout({0, 0, size.width(), size.height()}, model.item);
    QPainter painter(&page);
    PaintFrame(painter, f, model.item, &model, QPoint(), LegendState::Normal, background);
    PaintArea(painter, f.chart, [&](QSize s) {
        PaintChartView(painter, model, RenderChartImage(model, background), QPoint(), s,
                       background);
    });
    painter.end();
    return page;
}

}  // namespace render
