#include "render/FrequencyPlotPainter.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "render/ChartText.h"

namespace render {
namespace {

using corvane::FrequencyDistribution;

constexpr double kLowestPercent = 0.1;
constexpr double kHighestPercent = 99.9;
const QColor kBarColour(124, 159, 211);
const QColor kCriteriaColour(200, 0, 0);
const std::array<QColor, 2> kCursorColours{QColor(0, 90, 200), QColor(0, 140, 60)};

double FloorTo(double v, double step) {
    return std::floor(v / step) * step;
}
double CeilTo(double v, double step) {
    return std::ceil(v / step) * step;
}

// The smallest of 1, 2, 5 x 10^k that gives at most `maxTicks` steps over `span`.
double NiceStep(double span, int maxTicks) {
    for (double scale = 1.0;; scale *= 10.0) {
        for (double m : {1.0, 2.0, 5.0}) {
            if (span / (m * scale) <= maxTicks) {
                return m * scale;
            }
        }
    }
}

QString PercentText(double p) {
    return p < 1.0 || p > 99.0 ? QString::number(p, 'f', 1) : QString::number(p, 'f', 0);
}

}  // namespace

FrequencyPlotInput FrequencyPlotFor(const corvane::ProjectHeader& header,
                                    const corvane::ZoneRecord& zone) {
    FrequencyPlotInput input;
    input.distribution = corvane::ComputeFrequency(zone.points);
    input.criteria = corvane::CriteriaValues(header, zone.testType);
    const QString name = QString::fromUtf8(zone.zoneName.Utf8());
    if (!zone.IsPotentialTest()) {
        input.valueLabel = QStringLiteral("梯度(mV)");
    }
    input.title =
        QStringLiteral("测区%1 %2频率分布")
            .arg(name, zone.IsPotentialTest() ? QStringLiteral("电位") : QStringLiteral("梯度"));
    return input;
}

double FrequencyPlotGeometry::XOf(double value) const {
    return histogram.left() + (value - valueMin) / (valueMax - valueMin) * (histogram.width() - 1);
}

double FrequencyPlotGeometry::ValueAt(double x) const {
    return valueMin + (x - histogram.left()) / (histogram.width() - 1) * (valueMax - valueMin);
}

double FrequencyPlotGeometry::YOfPercent(double percent) const {
    const double p = std::clamp(percent, kLowestPercent, kHighestPercent) / 100.0;
    const double zTop = corvane::NormalQuantile(kHighestPercent / 100.0);
    const double z = corvane::NormalQuantile(p);
    return cumulative.top() + (zTop - z) / (2.0 * zTop) * (cumulative.height() - 1);
}

double FrequencyPlotGeometry::YOfHistogramPercent(double percent) const {
    return histogram.bottom() - percent / histogramTop * (histogram.height() - 1);
}

const std::vector<double>& ProbabilityTicks() {
    static const std::vector<double> ticks{0.1, 1, 5, 10, 20, 30, 50, 70, 80, 90, 95, 99, 99.9};
    return ticks;
}

FrequencyPlotGeometry LayoutFrequencyPlot(const FrequencyPlotInput& input, QSize size) {
    FrequencyPlotGeometry g;
    const int left = 70, right = 24, top = 44, gap = 56, bottom = 44;
    const int plotHeight = std::max(size.height() - top - gap - bottom, 40);
    const int histHeight = plotHeight * 2 / 5;
    const int width = std::max(size.width() - left - right, 40);
    g.histogram = QRect(left, top, width, histHeight);
    g.cumulative = QRect(left, top + histHeight + gap, width, plotHeight - histHeight);

    const FrequencyDistribution& d = input.distribution;
    double lo = d.Empty() ? -400.0 : d.bins.front().lower;
    double hi = d.Empty() ? 0.0 : d.bins.back().lower + d.binWidth;
    for (int c : input.criteria) {
        lo = std::min(lo, c - 10.0);
        hi = std::max(hi, c + 10.0);
    }
    g.valueStep = static_cast<int>(NiceStep(hi - lo, 10));
    g.valueMin = FloorTo(lo, g.valueStep);
    g.valueMax = CeilTo(hi, g.valueStep);
    if (g.valueMax <= g.valueMin) {
        g.valueMax = g.valueMin + g.valueStep;
    }
    double highest = 0.0;
    for (const corvane::FrequencyBin& b : d.bins) {
        highest = std::max(highest, b.percent);
    }
    g.histogramStep = NiceStep(std::max(highest, 1.0), 5);
    g.histogramTop = CeilTo(std::max(highest, 1.0), g.histogramStep);
    return g;
}

void PaintFrequencyPlot(QPainter& painter, QSize size, const FrequencyPlotInput& input) {
    const FrequencyPlotGeometry g = LayoutFrequencyPlot(input, size);
    const FrequencyDistribution& d = input.distribution;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);

    const QFont titleFont = ChartFont(kHeiTi, 18);
    const QFont font = ChartFont(kHeiTi, 12);
    painter.setPen(Qt::black);
    DrawCellText(painter, (size.width() - TextWidth(titleFont, input.title)) / 2, 10, input.title,
                 titleFont);

    // Value axis ticks and grid lines, under both panels.
    const QPen gridPen(QColor(220, 220, 220), 1);
    for (const QRect& panel : {g.histogram, g.cumulative}) {
        for (double v = g.valueMin; v <= g.valueMax + 1e-9; v += g.valueStep) {
            const double x = g.XOf(v);
            painter.setPen(gridPen);
            painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
            painter.setPen(Qt::black);
            painter.drawLine(QPointF(x, panel.bottom()), QPointF(x, panel.bottom() + 4));
            const QString label = QString::number(static_cast<int>(v));
            DrawCellText(painter, static_cast<int>(x) - TextWidth(font, label) / 2,
                         panel.bottom() + 6, label, font);
        }
        const QString& unit = input.valueLabel;
        DrawCellText(painter, panel.right() - TextWidth(font, unit), panel.bottom() + 22, unit,
                     font);
    }

    // Histogram: bars of relative frequency.
    for (double p = 0; p <= g.histogramTop + 1e-9; p += g.histogramStep) {
        const double y = g.YOfHistogramPercent(p);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(g.histogram.left(), y), QPointF(g.histogram.right(), y));
        painter.setPen(Qt::black);
        const QString label = QString::number(p, 'g', 4);
        DrawCellText(painter, g.histogram.left() - 8 - TextWidth(font, label),
                     static_cast<int>(y) - 6, label, font);
    }
    painter.setPen(QPen(Qt::black, 1));
    for (const corvane::FrequencyBin& b : d.bins) {
        if (b.count == 0) {
            continue;
        }
        const double x0 = g.XOf(b.lower), x1 = g.XOf(b.lower + d.binWidth);
        const double y = g.YOfHistogramPercent(b.percent);
        painter.fillRect(QRectF(x0, y, x1 - x0, g.histogram.bottom() - y), kBarColour);
        painter.drawRect(QRectF(x0, y, x1 - x0, g.histogram.bottom() - y));
    }
    DrawCellTextUpward(painter, 8, g.histogram.center().y() + 30, QStringLiteral("频率(%)"), font);
    const QString binText =
        QStringLiteral("组距 %1 mV，测点数 %2").arg(d.binWidth).arg(d.pointCount);
    DrawCellText(painter, g.histogram.left() + 6, g.histogram.top() + 4, binText, font);

    // Cumulative frequency on the probability axis.
    for (double p : ProbabilityTicks()) {
        const double y = g.YOfPercent(p);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(g.cumulative.left(), y), QPointF(g.cumulative.right(), y));
        painter.setPen(Qt::black);
        const QString label = PercentText(p);
        DrawCellText(painter, g.cumulative.left() - 8 - TextWidth(font, label),
                     static_cast<int>(y) - 6, label, font);
    }
    DrawCellTextUpward(painter, 8, g.cumulative.center().y() + 48, QStringLiteral("累积频率(%)"),
                       font);
    if (!d.cumulative.empty()) {
        QPainterPath path;
        for (std::size_t i = 0; i < d.cumulative.size(); ++i) {
            const QPointF p(g.XOf(d.cumulative[i].value),
                            g.YOfPercent(d.cumulative[i].plotPercent));
            if (i == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        painter.setPen(QPen(QColor(40, 40, 40), 1));
        painter.drawPath(path);
        painter.setBrush(kBarColour);
        for (const corvane::CumulativeStep& s : d.cumulative) {
            painter.drawEllipse(QPointF(g.XOf(s.value), g.YOfPercent(s.plotPercent)), 3, 3);
        }
        painter.setBrush(Qt::NoBrush);
    }

    // Criteria values, dashed through both panels; vertical lines lie on
    // whole pixels so that they stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kCriteriaColour, 1, Qt::DashLine));
    for (int c : input.criteria) {
        const double x = std::floor(g.XOf(c)) + 0.5;
        painter.drawLine(QPointF(x, g.histogram.top()), QPointF(x, g.histogram.bottom()));
        painter.drawLine(QPointF(x, g.cumulative.top()), QPointF(x, g.cumulative.bottom()));
    }
    painter.setPen(kCriteriaColour);
    for (int c : input.criteria) {
        const QString label = QString::number(c);
        DrawCellText(painter, static_cast<int>(g.XOf(c)) + 3, g.cumulative.top() + 4, label, font);
    }

    if (input.showCursors) {
        for (std::size_t k = 0; k < 2; ++k) {
            const double v = input.cursors[k];
            const double x = std::floor(g.XOf(v)) + 1.0;
            painter.setPen(QPen(kCursorColours[k], 2));
            painter.drawLine(QPointF(x, g.histogram.top()), QPointF(x, g.histogram.bottom()));
            painter.drawLine(QPointF(x, g.cumulative.top()), QPointF(x, g.cumulative.bottom()));
            const QString text = QStringLiteral("%1: ≤%2mV %3%")
                                     .arg(k == 0 ? QStringLiteral("A") : QStringLiteral("B"))
                                     .arg(static_cast<int>(std::lround(v)))
                                     .arg(d.ShareAtOrBelow(std::round(v)), 0, 'f', 1);
            const int tx =
                std::min(static_cast<int>(x) + 4, g.cumulative.right() - TextWidth(font, text) - 2);
            DrawCellText(painter, tx, g.cumulative.bottom() - 18 - 16 * static_cast<int>(k), text,
                         font);
        }
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRect(g.histogram);
    painter.drawRect(g.cumulative);
    painter.restore();
}

QImage RenderFrequencyPlot(const FrequencyPlotInput& input, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    QPainter painter(&image);
    PaintFrequencyPlot(painter, size, input);
    return image;
}

QByteArray FrequencyPlotSvg(const FrequencyPlotInput& input, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(input.title);
    {
        QPainter painter(&svg);
        PaintFrequencyPlot(painter, size, input);
    }
    return bytes;
}

QByteArray FrequencyPlotPng(const FrequencyPlotInput& input, QSize size) {
    QByteArray bytes;
    const QImage image = RenderFrequencyPlot(input, size);
    if (image.isNull()) {
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        bytes.clear();
    }
    return bytes;
}

corvane::ZonePictureFn FrequencyReportPictures() {
    return [](const corvane::ProjectHeader& header,
              const corvane::ZoneRecord& zone) -> std::optional<corvane::ReportPicture> {
        if (zone.points.empty()) {
            return std::nullopt;
        }
        const QByteArray png = FrequencyPlotPng(FrequencyPlotFor(header, zone), QSize(800, 600));
        if (png.isEmpty()) {
            return std::nullopt;
        }
        return corvane::ReportPicture{std::vector<std::uint8_t>(png.begin(), png.end()), 415.0,
                                      311.25};
    };
}

}  // namespace render
