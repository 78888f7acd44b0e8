#include "workspace/DlgResult.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "assessment/ResultPanelTexts.h"
#include "document/CCorvaneDoc.h"

namespace {

QLabel* Cell(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

DlgResult::DlgResult(CCorvaneDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    total_ = new QLabel(this);
    mean_ = new QLabel(this);
    range_ = new QLabel(this);
    auto* info = new QGridLayout;
    info->addWidget(new QLabel(QStringLiteral("测点总数N="), this), 0, 0);
    info->addWidget(total_, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("平均电位值V="), this), 1, 0);
    info->addWidget(mean_, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("电位值范围"), this), 2, 0);
    info->addWidget(range_, 2, 1);
    info->setColumnStretch(1, 1);

    // The table's columns keep a quarter of the width each, whatever their texts.
    auto* table = table_ = new QGridLayout;
    table->setSpacing(0);
    const QString headers[4] = {QStringLiteral("电位水平(mV)"), QStringLiteral("测点数n"),
                                QStringLiteral("比例n/N"), QStringLiteral("锈蚀概率")};
    for (int c = 0; c < 4; ++c) {
        table->addWidget(Cell(headers[c], this), 0, c);
        table->setColumnStretch(c, 1);
    }
    SetRowCount(3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addLayout(table);
    layout->addStretch(1);
}

void DlgResult::UpdateFromDocument() {
    const corvane::ZoneRecord* zone = doc_.project().ResolveZone(-1);
    // Without a current zone the panel is empty rather than showing a zone
    // that is no longer there.
    const corvane::ResultPanelTexts t =
        zone ? corvane::MakeResultPanelTexts(*zone, doc_.project().header)
             : corvane::ResultPanelTexts{};
    if (zone) {
        SetRowCount(static_cast<int>(t.rows.size()));
    }
    total_->setText(Q(t.pointTotal));
    mean_->setText(Q(t.mean));
    range_->setText(Q(t.range));
    for (int r = 0; r < rowCount(); ++r) {
        const corvane::ResultRow row = r < static_cast<int>(t.rows.size())
                                           ? t.rows[static_cast<std::size_t>(r)]
                                           : corvane::ResultRow{};
        cells_[r][0]->setText(Q(row.level));
        cells_[r][1]->setText(Q(row.count));
        cells_[r][2]->setText(Q(row.ratio));
        cells_[r][3]->setText(Q(row.probability));
    }
    setEnabled(zone != nullptr);
}

QLabel* DlgResult::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= 4) {
        return nullptr;
    }
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void DlgResult::SetRowCount(int rows) {
    while (rowCount() > rows) {
        for (QLabel* label : cells_.back()) {
            delete label;
        }
        cells_.pop_back();
    }
    while (rowCount() < rows) {
        const int r = rowCount();
        std::array<QLabel*, 4> row{};
        for (int c = 0; c < 4; ++c) {
            row[static_cast<std::size_t>(c)] = Cell(QString(), this);
            table_->addWidget(row[static_cast<std::size_t>(c)], 1 + r, c);
        }
        cells_.push_back(row);
    }
}
