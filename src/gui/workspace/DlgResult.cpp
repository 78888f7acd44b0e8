#include "workspace/DlgResult.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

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
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    total_ = new QLabel(this);
    mean_ = new QLabel(this);
    range_ = new QLabel(this);
    grid->addWidget(new QLabel(QStringLiteral("测点总数N="), this), 0, 0);
    grid->addWidget(total_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("平均电位值V="), this), 1, 0);
    grid->addWidget(mean_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("电位值范围"), this), 2, 0);
    grid->addWidget(range_, 2, 1, 1, 3);
    const QString headers[4] = {QStringLiteral("电位水平(mV)"), QStringLiteral("测点数n"),
                                QStringLiteral("比例n/N"), QStringLiteral("锈蚀概率")};
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(Cell(headers[c], this), 3, c);
        grid->setColumnStretch(c, 1);
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            cells_[r][c] = Cell(QString(), this);
            grid->addWidget(cells_[r][c], 4 + r, c);
        }
    }
    grid->setRowStretch(7, 1);
}

void DlgResult::UpdateFromDocument() {
    const corvane::ZoneRecord* zone = doc_.project().ResolveZone(-1);
    if (!zone) {
        return;
    }
    const corvane::ResultPanelTexts t = corvane::MakeResultPanelTexts(*zone);
    total_->setText(Q(t.pointTotal));
    mean_->setText(Q(t.mean));
    range_->setText(Q(t.range));
    for (int r = 0; r < 3; ++r) {
        const corvane::ResultRow& row = t.rows[static_cast<std::size_t>(r)];
        cells_[r][0]->setText(Q(row.level));
        cells_[r][1]->setText(Q(row.count));
        cells_[r][2]->setText(Q(row.ratio));
        cells_[r][3]->setText(Q(row.probability));
    }
}
