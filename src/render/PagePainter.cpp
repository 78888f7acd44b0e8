#include "render/PagePainter.h"

#include <QFont>
#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <variant>

#include "render/RenderColor.h"

namespace render {
namespace {

using namespace corvane;

// How the page's units reach the painter's coordinates, and what the ink is.
struct PageStyle {
    double sx = 1;
    double sy = 1;
    QPointF origin;
    QFont title;
    QFont text;
    QPen rule;
    QColor ink = Qt::black;
};

// The faces the sheet asks for ("宋体", "黑体") when installed under those
// names, else the Arphic Ming and WenQuanYi Hei faces, and the usual
// substitutes of the names after them. The Noto CJK faces draw a Kangxi
// radical and its ideograph (⼯ and 工) with one glyph, and the PDF writer
// names a shared glyph by its lowest character, so a PDF set in them reads
// "⼯程名称" when searched or copied.
QFont Face(const char* family, const char* preferred, double pixelSize) {
    const QString name = QString::fromUtf8(family);
    QFont font(name);
    if (!QFontDatabase::hasFamily(name)) {
        font.setFamilies({QString::fromUtf8(preferred), name});
    }
    // Contextual forms (digits after a letter in Noto CJK) have no character
    // of their own and would vanish from the PDF's text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    // The faces the sheet asks for have one weight; the tiny weights asked
    // for select it, so the text prints in the regular weight.
    font.setWeight(QFont::Normal);
    return font;
}

int Flags(const PageText& t) {
    int flags = Qt::TextSingleLine | Qt::TextDontClip;
    flags |= t.align == PageAlign::Left     ? Qt::AlignLeft
             : t.align == PageAlign::Centre ? Qt::AlignHCenter
                                            : Qt::AlignRight;
    flags |= t.valign == PageVAlign::Top      ? Qt::AlignTop
             : t.valign == PageVAlign::Centre ? Qt::AlignVCenter
                                              : Qt::AlignBottom;
    return flags;
}

void Play(QPainter& painter, const PrintedPage& page, const PageStyle& style) {
    auto point = [&](int x, int y) {
        return QPointF(style.origin.x() + x * style.sx, style.origin.y() + y * style.sy);
    };
    auto rect = [&](const PageRect& r) {
        return QRectF(point(r.left, r.top), point(r.right, r.bottom));
    };
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const PageOp& op : page.ops) {
        if (const auto* text = std::get_if<PageText>(&op)) {
            painter.setFont(text->font == PageFont::Title ? style.title : style.text);
            painter.setPen(style.ink);
            painter.drawText(rect(text->box), Flags(*text), QString::fromStdString(text->text));
        } else if (const auto* line = std::get_if<PageLine>(&op)) {
            painter.setPen(style.rule);
            painter.drawLine(point(line->x1, line->y1), point(line->x2, line->y2));
        } else if (const auto* fill = std::get_if<PageFill>(&op)) {
            painter.fillRect(rect(fill->box), ToQColor(fill->color));
        }
    }
    painter.restore();
}

}  // namespace

void PaintPrintedPage(QPainter& painter, const PrintedPage& page) {
    using namespace pageunits;
    const QPaintDevice* device = painter.device();
    painter.save();
    // One logical unit is one twip from here on.
    painter.scale(device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
    PageStyle style;
    style.sx = style.sy = kTwipsPerUnit;
    style.title = Face("黑体", "WenQuanYi Zen Hei", kTitleFontHeight * kTwipsPerUnit);
    style.text = Face("宋体", "AR PL UMing CN", kTextFontHeight * kTwipsPerUnit);
    style.rule = QPen(Qt::black, kPenTwips, Qt::SolidLine, Qt::SquareCap);
    Play(painter, page, style);
    painter.restore();
}

void PaintPageMiniature(QPainter& painter, const QRectF& pageRect, const PrintedPage& page) {
    using namespace pageunits;
    PageStyle style;
    style.sx = pageRect.width() / kPageWidth;
    style.sy = pageRect.height() / kPageHeight;
    style.origin = pageRect.topLeft();
    style.ink = QColor(150, 150, 150);
    style.title = style.text = Face("宋体", "AR PL UMing CN", 4);
    style.rule = QPen(style.ink, 0);
    Play(painter, page, style);
}

}  // namespace render
