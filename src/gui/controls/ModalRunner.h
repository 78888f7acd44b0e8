#pragma once

#include <QPoint>
#include <functional>

class QAction;
class QDialog;
class QMenu;

// Runs the modal dialogs and popup menus of the charts. The program shows
// them for real; a test installs handlers that fill a dialog (or pick a
// menu entry) the way a user would and return without an event loop of
// their own, and sees which ones were opened.
namespace modal {

// QDialog::Accepted or QDialog::Rejected.
int Exec(QDialog& dialog);
// The chosen entry (already triggered), or null.
QAction* Popup(QMenu& menu, const QPoint& globalPos);

using DialogHandler = std::function<int(QDialog&)>;
using MenuHandler = std::function<QAction*(QMenu&)>;
// Empty handlers restore the real dialogs and menus.
void SetDialogHandler(DialogHandler handler);
void SetMenuHandler(MenuHandler handler);

}  // namespace modal
