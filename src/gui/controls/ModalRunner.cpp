#include "controls/ModalRunner.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace modal {
namespace {

DialogHandler& Dialogs() {
    static DialogHandler handler;
    return handler;
}

MenuHandler& Menus() {
    static MenuHandler handler;
    return handler;
}

}  // namespace

int Exec(QDialog& dialog) {
    if (Dialogs()) {
        return Dialogs()(dialog);
    }
    return dialog.exec();
}

QAction* Popup(QMenu& menu, const QPoint& globalPos) {
    if (Menus()) {
        QAction* chosen = Menus()(menu);
        if (chosen != nullptr) {
            chosen->trigger();
        }
        return chosen;
    }
    return menu.exec(globalPos);
}

void SetDialogHandler(DialogHandler handler) {
    Dialogs() = std::move(handler);
}

void SetMenuHandler(MenuHandler handler) {
    Menus() = std::move(handler);
}

}  // namespace modal
