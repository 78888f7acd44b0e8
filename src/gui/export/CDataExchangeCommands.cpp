#include "export/CDataExchangeCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "document/CCorvaneDoc.h"
#include "export/CCsvImportDlg.h"
#include "export/CFrequencyDialog.h"
#include "export/ZoneCsv.h"
#include "gis/GisExport.h"

namespace {

QString SafeFileName(QString name) {
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    return name;
}

}  // namespace

CDataExchangeCommands::CDataExchangeCommands(CCorvaneDoc& doc, QWidget* window)
    : QObject(window), doc_(doc), window_(window), job_(doc) {
    runDialog_ = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    connect(&job_, &CBackgroundJob::Failed, this, [this](const QString& reason) {
        doc_.prompts().Message(QStringLiteral("导出到GIS失败：%1").arg(reason),
                               CorvanePrompts::Icon::Warning);
    });
}

CDataExchangeCommands::~CDataExchangeCommands() = default;

QString CDataExchangeCommands::DefaultPath(const QString& name) const {
    const QString dir =
        doc_.PathName().isEmpty() ? QDir::homePath() : QFileInfo(doc_.PathName()).absolutePath();
    return QDir(dir).filePath(SafeFileName(name));
}

void CDataExchangeCommands::OnFrequencyPlot() {
    if (!frequency_) {
        frequency_ = new CFrequencyDialog(doc_, window_);
    }
    frequency_->Refresh();
    frequency_->show();
    frequency_->raise();
}

void CDataExchangeCommands::OnExportCsv() {
    if (doc_.busy() || !doc_.HasZones()) {
        return;
    }
    doc_.RequestCommitTicks();
    if (doc_.project().CountTickedZones() == 0) {
        doc_.prompts().Message(QStringLiteral("请选择要导出的测区！"),
                               CorvanePrompts::Icon::Information);
        return;
    }
    const QString member = QString::fromStdString(doc_.project().header.member.memberName.Utf8());
    const QString path = doc_.prompts().SaveFileName(
        QStringLiteral("导出CSV"), DefaultPath(member + QStringLiteral("测点.csv")),
        QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"), true);
    if (path.isEmpty()) {
        return;
    }
    std::string error;
    if (!corvane::WriteZoneCsvFile(path.toStdString(), doc_.project(), error)) {
        doc_.prompts().Message(
            QStringLiteral("无法写入文件 %1：%2").arg(path, QString::fromStdString(error)),
            CorvanePrompts::Icon::Warning);
    }
}

void CDataExchangeCommands::OnImportCsv() {
    if (doc_.busy()) {
        return;
    }
    const QString path = doc_.prompts().OpenFileName(
        QStringLiteral("导入CSV"), QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
    if (path.isEmpty()) {
        return;
    }
    corvane::CsvImport csv;
    std::string error;
    if (!corvane::ReadZoneCsvFile(path.toStdString(), csv, error)) {
        doc_.prompts().Message(
            QStringLiteral("无法读取文件 %1：%2").arg(path, QString::fromStdString(error)),
            CorvanePrompts::Icon::Warning);
        return;
    }
    CCsvImportDlg dialog(csv, csv.zones.size() > 1 ? QString() : QFileInfo(path).completeBaseName(),
                         window_);
    if (!runDialog_(dialog) || !csv.Ok()) {
        return;
    }
    doc_.InsertZones(dialog.Zones());
}

void CDataExchangeCommands::OnExportGis() {
    const corvane::ZoneRecord* zone = doc_.CurrentZone();
    if (doc_.busy() || zone == nullptr || zone->points.empty()) {
        return;
    }
    QDialog options(window_);
    options.setWindowTitle(QStringLiteral("导出到GIS"));
    auto* form = new QFormLayout;
    auto* item = new QComboBox(&options);
    item->addItems({QStringLiteral("等值区色谱"), QStringLiteral("模拟化色谱")});
    auto* tif = new QCheckBox(QStringLiteral("GeoTIFF 栅格 (*.tif)"), &options);
    auto* asc = new QCheckBox(QStringLiteral("ESRI ASCII 栅格 (*.asc)"), &options);
    auto* json = new QCheckBox(QStringLiteral("等值线 GeoJSON (*.geojson)"), &options);
    for (QCheckBox* box : {tif, asc, json}) {
        box->setChecked(true);
    }
    item->setObjectName(QStringLiteral("item"));
    tif->setObjectName(QStringLiteral("geotiff"));
    asc->setObjectName(QStringLiteral("esriAscii"));
    json->setObjectName(QStringLiteral("isolines"));
    form->addRow(QStringLiteral("栅格："), item);
    form->addRow(tif);
    form->addRow(asc);
    form->addRow(json);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &options);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, &options, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &options, &QDialog::reject);
    auto* layout = new QVBoxLayout(&options);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (!runDialog_(options) || !(tif->isChecked() || asc->isChecked() || json->isChecked())) {
        return;
    }
    const QString name = QString::fromStdString(zone->zoneName.Utf8());
    const QString path = doc_.prompts().SaveFileName(
        QStringLiteral("导出到GIS"),
        DefaultPath(QStringLiteral("测区%1").arg(
            name.isEmpty() ? QString::number(doc_.currentZone() + 1) : name)),
        QStringLiteral("GIS 文件 (*.tif *.asc *.geojson)"), QString(), false);
    if (path.isEmpty()) {
        return;
    }
    corvane::GisExportRequest request;
    QString base = path;
    for (const char* ext : {".tif", ".asc", ".geojson"}) {
        if (base.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            base.chop(static_cast<int>(std::strlen(ext)));
        }
    }
    request.base = base.toStdString();
    request.item = item->currentIndex() == 0 ? 4 : 5;
    request.geoTiff = tif->isChecked();
    request.esriAscii = asc->isChecked();
    request.isolines = json->isChecked();
    job_.Start<corvane::GisExportResult>(
        [header = doc_.project().header, zoneCopy = *zone, request](corvane::ProgressSink& sink) {
            return corvane::ExportZoneToGis(header, zoneCopy, request, &sink);
        },
        [this](corvane::GisExportResult& result) {
            if (!result.note.empty()) {
                doc_.prompts().Message(QString::fromStdString(result.note),
                                       CorvanePrompts::Icon::Information);
            }
        });
}
