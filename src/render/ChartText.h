#pragma once

#include <QFont>
#include <QString>

class QPainter;

namespace render {

// The faces the charts ask for by name; the installed substitutions map them
// onto the CJK families of the machine.
inline const QString kHeiTi = QStringLiteral("黑体");
inline const QString kLiShu = QStringLiteral("隶书");

// A font of the given face whose character cell is `height` pixels high.
// The program's faces have no internal leading, so the cell height is the
// em size.
QFont ChartFont(const QString& face, int height);
int TextWidth(const QFont& font, const QString& text);

// Draws `text` on one line with its cell's top-left corner at (x, y).
void DrawCellText(QPainter& painter, int x, int y, const QString& text, const QFont& font);
// The same turned a quarter to the left: the text reads upwards from (x, y),
// the tops of its characters towards smaller x.
void DrawCellTextUpward(QPainter& painter, int x, int y, const QString& text, const QFont& font);

}  // namespace render
