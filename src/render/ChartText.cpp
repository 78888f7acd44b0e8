#include "render/ChartText.h"

#include <QFontMetrics>
#include <QPainter>

namespace render {
namespace {

// Where the baseline lies below the top of a cell of the font's em size:
// the face's own ascent shared out over the em, so that a tall CJK face
// does not push its text below the cell.
int BaselineOffset(const QFont& font) {
    const QFontMetrics m(font);
    const int total = m.ascent() + m.descent();
    if (total <= 0) {
        return font.pixelSize();
    }
    return (font.pixelSize() * m.ascent() + total / 2) / total;
}

}  // namespace

QFont ChartFont(const QString& face, int height) {
    QFont font(face);
    font.setPixelSize(height > 0 ? height : 1);
    font.setWeight(QFont::Normal);
    font.setKerning(false);
    return font;
}

int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

void DrawCellText(QPainter& painter, int x, int y, const QString& text, const QFont& font) {
    painter.setFont(font);
    painter.drawText(QPoint(x, y + BaselineOffset(font)), text);
}

void DrawCellTextUpward(QPainter& painter, int x, int y, const QString& text, const QFont& font) {
    painter.save();
    painter.translate(x, y);
    painter.rotate(-90.0);
    painter.setFont(font);
    painter.drawText(QPoint(0, BaselineOffset(font)), text);
    painter.restore();
}

}  // namespace render
