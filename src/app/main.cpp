#include <QApplication>

#include "app/CCorvaneApp.h"
#include "platform/FileUtil.h"
#include "render/RenderFonts.h"

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setDesktopFileName(QStringLiteral("corvane"));
    render::InstallFontSubstitutions();

    CCorvaneApp corvane;
    if (!corvane.InitInstance(QApplication::arguments())) {
        return 1;
    }
    return QApplication::exec();
}
