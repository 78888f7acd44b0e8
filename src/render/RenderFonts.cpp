#include "render/RenderFonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace render {

void InstallFontSubstitutions() {
    // An installed face of the asked name still wins: substitutions are only
    // consulted when the family itself is missing.
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                        QStringLiteral("AR PL UMing CN")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC"),
                                                        QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("隶书"), {QStringLiteral("AR PL UKai CN")});
}

}  // namespace render
