#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppTexts.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于本软件"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(AppTexts::AppTitle() + QStringLiteral(" 1.0"), this));
    layout->addWidget(new QLabel(AppTexts::MakerName(), this));
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1\">%1</a>").arg(AppTexts::MakerUrl().toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("makerLink"));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    layout->addWidget(link);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
