#include "reports/CPrintSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "document/CorvanePrompts.h"
#include "reports/CPrintMiniature.h"

using corvane::PrintSettings;
using corvane::SettingsSlotFile;

CPrintSetupDlg::CPrintSetupDlg(CorvanePrompts& prompts, const QString& directory, QWidget* parent)
    : QDialog(parent), prompts_(prompts), directory_(directory.toStdString()) {
    setWindowTitle(QStringLiteral("打印设置"));
    header_ = new QLineEdit(this);
    footer_ = new QLineEdit(this);
    for (QLineEdit* edit : {header_, footer_}) {
        edit->setMaxLength(PrintSettings::kMaxTextChars);
    }
    format_ = new QComboBox(this);
    format_->addItems({QStringLiteral("1"), QStringLiteral(".1."), QStringLiteral("--1--"),
                       QStringLiteral("第1页"), QStringLiteral("共1页   第1页")});
    position_ = new QComboBox(this);
    position_->addItems({QStringLiteral("顶部居左"), QStringLiteral("顶部居中"),
                         QStringLiteral("顶部居右"), QStringLiteral("底部居左"),
                         QStringLiteral("底部居中"), QStringLiteral("底部居右")});
    startPage_ = new QSpinBox(this);
    startPage_->setRange(PrintSettings::kMinStartPage, PrintSettings::kMaxStartPage);
    printHeader_ = new QCheckBox(QStringLiteral("打印页眉"), this);
    printFooter_ = new QCheckBox(QStringLiteral("打印页脚"), this);
    printPageNumber_ = new QCheckBox(QStringLiteral("打印页码"), this);
    default_ = new QPushButton(QStringLiteral("默认"), this);
    miniature_ = new CPrintMiniature(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("页眉内容："), header_);
    form->addRow(QStringLiteral("页脚内容："), footer_);
    form->addRow(QStringLiteral("页码格式："), format_);
    form->addRow(QStringLiteral("页码位置："), position_);
    form->addRow(QStringLiteral("起始页码："), startPage_);
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* box : {printHeader_, printFooter_, printPageNumber_}) {
        ticks->addWidget(box);
    }
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(ticks);
    left->addStretch();
    auto* previewBox = new QGroupBox(QStringLiteral("打印预览"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(miniature_);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(previewBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->addButton(default_, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    for (QLineEdit* edit : {header_, footer_}) {
        connect(edit, &QLineEdit::textChanged, this, &CPrintSetupDlg::Repaint);
    }
    for (QComboBox* combo : {format_, position_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &CPrintSetupDlg::Repaint);
    }
    connect(startPage_, &QSpinBox::valueChanged, this, &CPrintSetupDlg::Repaint);
    for (QCheckBox* box : {printHeader_, printFooter_, printPageNumber_}) {
        connect(box, &QCheckBox::toggled, this, [this] {
            ApplyEnableRules();
            Repaint();
        });
    }
    connect(default_, &QPushButton::clicked, this, [this] { Show(PrintSettings{}); });

    PrintSettings settings;
    switch (corvane::ReadPrintSettings(directory_, settings)) {
        case SettingsSlotFile::ReadStatus::Found:
            break;
        case SettingsSlotFile::ReadStatus::Missing:
            // The first time: the defaults become the file.
            if (!corvane::WritePrintSettings(directory_, settings)) {
                prompts_.Message(QString::fromUtf8(corvane::kWriteSettingsFailedText),
                                 CorvanePrompts::Icon::Warning);
            }
            break;
        case SettingsSlotFile::ReadStatus::NoMarker:
            prompts_.Message(QString::fromUtf8(corvane::kReadSettingsFailedText),
                             CorvanePrompts::Icon::Warning);
            break;
    }
    Show(settings);
}

PrintSettings CPrintSetupDlg::Shown() const {
    PrintSettings s;
    s.headerText = header_->text().toStdString();
    s.footerText = footer_->text().toStdString();
    s.pageNumberFormat = format_->currentIndex();
    s.pageNumberPosition = position_->currentIndex();
    s.startPage = startPage_->value();
    s.printHeader = printHeader_->isChecked();
    s.printFooter = printFooter_->isChecked();
    s.printPageNumber = printPageNumber_->isChecked();
    return s;
}

void CPrintSetupDlg::Show(const PrintSettings& s) {
    header_->setText(QString::fromStdString(s.headerText));
    footer_->setText(QString::fromStdString(s.footerText));
    format_->setCurrentIndex(s.pageNumberFormat);
    position_->setCurrentIndex(s.pageNumberPosition);
    startPage_->setValue(s.startPage);
    printHeader_->setChecked(s.printHeader);
    printFooter_->setChecked(s.printFooter);
    printPageNumber_->setChecked(s.printPageNumber);
    ApplyEnableRules();
    Repaint();
}

void CPrintSetupDlg::ApplyEnableRules() {
    header_->setEnabled(printHeader_->isChecked());
    footer_->setEnabled(printFooter_->isChecked());
    const bool number = printPageNumber_->isChecked();
    format_->setEnabled(number);
    position_->setEnabled(number);
    startPage_->setEnabled(number);
}

void CPrintSetupDlg::Repaint() {
    miniature_->SetSettings(Shown());
}

void CPrintSetupDlg::accept() {
    PrintSettings s = Shown();
    s.headerText = header_->text().trimmed().toStdString();
    s.footerText = footer_->text().trimmed().toStdString();
    if (!s.headerText.empty() && s.printHeader && s.printPageNumber &&
        s.pageNumberPosition == PrintSettings::kTopCentre) {
        prompts_.Message(QStringLiteral("页码和页眉位置干涉，请重新设置！"),
                         CorvanePrompts::Icon::Warning);
        return;
    }
    if (!s.footerText.empty() && s.printFooter && s.printPageNumber &&
        s.pageNumberPosition == PrintSettings::kBottomCentre) {
        prompts_.Message(QStringLiteral("页码和页脚位置干涉，请重新设置！"),
                         CorvanePrompts::Icon::Warning);
        return;
    }
    if (!corvane::WritePrintSettings(directory_, s)) {
        prompts_.Message(QString::fromUtf8(corvane::kWriteSettingsFailedText),
                         CorvanePrompts::Icon::Warning);
    }
    QDialog::accept();
}
