#include <QApplication>

#include "app/CMainFrame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));

    CMainFrame frame;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        frame.OpenProject(args.at(1));
    }
    frame.show();
    return QApplication::exec();
}
