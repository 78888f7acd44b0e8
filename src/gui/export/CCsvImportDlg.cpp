#include "export/CCsvImportDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CCsvImportDlg::CCsvImportDlg(const corvane::CsvImport& csv, const QString& defaultName,
                             QWidget* parent)
    : QDialog(parent), csv_(csv) {
    setWindowTitle(QStringLiteral("导入CSV"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(defaultName, this);
    type_ = new QComboBox(this);
    type_->addItems({QStringLiteral("电位测试"), QStringLiteral("梯度测试")});
    form->addRow(
        csv.zones.size() > 1 ? QStringLiteral("测区名前缀：") : QStringLiteral("测区编号："),
        name_);
    form->addRow(QStringLiteral("测试类型："), type_);
    layout->addLayout(form);

    QString summary;
    const std::vector<corvane::ZoneRecord> zones = corvane::ImportedZones(csv, "", 0);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        summary += QStringLiteral("测区%1：%2个测点，测点间距 X=%3cm，Y=%4cm\n")
                       .arg(csv.zones[i].key.empty() ? QString::number(i + 1)
                                                     : QString::fromStdString(csv.zones[i].key))
                       .arg(zones[i].PointCount())
                       .arg(zones[i].spacingX)
                       .arg(zones[i].spacingY);
    }
    layout->addWidget(new QLabel(summary.trimmed(), this));

    table_ = new QTableWidget(this);
    table_->setColumnCount(4);
    table_->setHorizontalHeaderLabels({QStringLiteral("测区"), QStringLiteral("X(cm)"),
                                       QStringLiteral("Y(cm)"), QStringLiteral("测值(mV)")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int row = 0;
    for (std::size_t z = 0; z < csv.zones.size() && row < kPreviewRows; ++z) {
        for (const corvane::PointRecord& p : csv.zones[z].points) {
            if (row >= kPreviewRows) {
                break;
            }
            table_->insertRow(row);
            const QString cells[] = {QString::fromStdString(csv.zones[z].key), QString::number(p.x),
                                     QString::number(p.y), QString::number(p.potential)};
            for (int c = 0; c < 4; ++c) {
                table_->setItem(row, c, new QTableWidgetItem(cells[c]));
            }
            ++row;
        }
    }
    layout->addWidget(table_, 1);

    errors_ = new QPlainTextEdit(this);
    errors_->setReadOnly(true);
    QString errorText;
    for (const corvane::CsvRowError& e : csv.errors) {
        errorText += QString::fromStdString(e.message) + QLatin1Char('\n');
    }
    errors_->setPlainText(errorText.trimmed());
    errors_->setVisible(!csv.errors.empty());
    if (!csv.errors.empty()) {
        layout->addWidget(
            new QLabel(QStringLiteral("以下数据行无法读取，请修改文件后再导入："), this));
    }
    layout->addWidget(errors_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导入"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(csv.Ok());
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    resize(560, 520);
}

std::vector<corvane::ZoneRecord> CCsvImportDlg::Zones() const {
    return corvane::ImportedZones(
        csv_, name_->text().trimmed().toStdString(),
        type_->currentIndex() == 0 ? corvane::kPotentialTest : corvane::kGradientTest);
}
