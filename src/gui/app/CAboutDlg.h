#pragma once

#include <QDialog>

// "关于本软件": the program's and the maker's names, and the maker's web link.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
