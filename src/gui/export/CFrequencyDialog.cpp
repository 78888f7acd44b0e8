#include "export/CFrequencyDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "document/CCorvaneDoc.h"
#include "export/CFrequencyView.h"
#include "platform/AtomicFile.h"

CFrequencyDialog::CFrequencyDialog(CCorvaneDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(QStringLiteral("频率分布图"));
    view_ = new CFrequencyView(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    for (QLabel*& label : readouts_) {
        label = new QLabel(this);
        bottom->addWidget(label);
    }
    bottom->addStretch(1);
    export_ = new QPushButton(QStringLiteral("导出图片..."), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    bottom->addWidget(export_);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(export_, &QPushButton::clicked, this, [this] { ExportImage(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(view_, &CFrequencyView::CursorsChanged, this, &CFrequencyDialog::ShowReadouts);
    connect(&doc_, &CCorvaneDoc::ViewsUpdated, this, [this] {
        if (isVisible()) {
            Refresh();
        }
    });
    resize(900, 720);
    Refresh();
}

void CFrequencyDialog::Refresh() {
    const corvane::ZoneRecord* zone = doc_.CurrentZone();
    if (zone == nullptr) {
        view_->SetInput({});
    } else {
        view_->SetInput(render::FrequencyPlotFor(doc_.project().header, *zone));
    }
    export_->setEnabled(zone != nullptr && !zone->points.empty());
    ShowReadouts();
}

void CFrequencyDialog::ShowReadouts() {
    const bool shown = view_->input().showCursors;
    for (int k = 0; k < 2; ++k) {
        readouts_[k]->setText(shown ? QStringLiteral("游标%1：≤%2mV 的测点占 %3%")
                                          .arg(k == 0 ? QStringLiteral("A") : QStringLiteral("B"))
                                          .arg(static_cast<int>(std::lround(view_->Cursor(k))))
                                          .arg(view_->CursorShare(k), 0, 'f', 1)
                                    : QString());
    }
}

bool CFrequencyDialog::ExportImage() {
    const corvane::ZoneRecord* zone = doc_.CurrentZone();
    if (zone == nullptr || zone->points.empty()) {
        return false;
    }
    const QString path = doc_.prompts().SaveFileName(
        QStringLiteral("导出频率分布图"), QStringLiteral("频率分布图.png"),
        QStringLiteral("PNG 图像 (*.png);;SVG 图像 (*.svg)"), QStringLiteral("png"), true);
    if (path.isEmpty()) {
        return false;
    }
    const QSize size(kExportWidth, kExportHeight);
    const QByteArray bytes = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)
                                 ? render::FrequencyPlotSvg(view_->input(), size)
                                 : render::FrequencyPlotPng(view_->input(), size);
    corvane::AtomicFile file(path.toStdString());
    if (bytes.isEmpty() || !file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) ||
        !file.Commit()) {
        doc_.prompts().Message(
            QStringLiteral("无法写入文件 %1：%2").arg(path, QString::fromStdString(file.Error())),
            CorvanePrompts::Icon::Warning);
        return false;
    }
    return true;
}
