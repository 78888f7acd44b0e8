#include "reports/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopOpener::Open(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
