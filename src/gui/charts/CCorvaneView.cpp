#include "charts/CCorvaneView.h"

#include <QDate>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "charts/CChartPage.h"
#include "charts/DlgSetDisp.h"
#include "charts/pages/DlgGrads.h"
#include "charts/pages/DlgMGrad.h"
#include "charts/pages/DlgSketch.h"
#include "charts/pages/DlgVData.h"
#include "charts/pages/DlgVirtual.h"
#include "charts/pages/DlgVoltage.h"
#include "controls/ModalRunner.h"
#include "document/CBackgroundJob.h"
#include "document/CCorvaneDoc.h"
#include "platform/FileUtil.h"
#include "render/PrintedSheet.h"

using corvane::DisplayItem;

namespace {

// Each item's tab image.
constexpr int kTabImage[corvane::kDisplayItemCount] = {1, 0, 2, 3, 4, 5};

// The tab images, 16 x 16, in image order: a table (data array), a window
// with symbols (data icons), a four-colour grid (data colour spectrum),
// contour lines, filled bands, stacked windows.
QList<QIcon> MakeTabImages() {
    QList<QIcon> images;
    for (int i = 0; i < corvane::kDisplayItemCount; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(QColor(60, 60, 60));
        switch (i) {
            case 0:
                p.drawRect(1, 2, 13, 11);
                p.drawLine(1, 6, 14, 6);
                p.drawLine(1, 10, 14, 10);
                p.drawLine(6, 2, 6, 13);
                break;
            case 1:
                p.drawRect(1, 1, 13, 13);
                p.fillRect(2, 2, 12, 3, QColor(0, 0, 160));
                p.setBrush(QColor(200, 40, 40));
                p.drawEllipse(3, 7, 4, 4);
                p.setBrush(QColor(40, 160, 40));
                p.drawRect(9, 7, 4, 4);
                break;
            case 2:
                p.fillRect(1, 1, 7, 7, QColor(220, 40, 40));
                p.fillRect(8, 1, 7, 7, QColor(240, 200, 40));
                p.fillRect(1, 8, 7, 7, QColor(40, 160, 60));
                p.fillRect(8, 8, 7, 7, QColor(40, 80, 220));
                break;
            case 3:
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(8, 8), 6.5, 5.0);
                p.drawEllipse(QPointF(8, 8), 3.5, 2.5);
                break;
            case 4:
                p.fillRect(0, 0, 16, 16, QColor(40, 80, 220));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(40, 160, 60));
                p.drawEllipse(QPointF(8, 8), 7.0, 6.0);
                p.setBrush(QColor(220, 40, 40));
                p.drawEllipse(QPointF(8, 8), 3.5, 3.0);
                break;
            default:
                p.setBrush(QColor(230, 230, 230));
                p.drawRect(5, 1, 10, 8);
                p.drawRect(3, 4, 10, 8);
                p.drawRect(1, 7, 10, 8);
                break;
        }
        p.end();
        images.append(QIcon(pixmap));
    }
    return images;
}

}  // namespace

CCorvaneView::CCorvaneView(CCorvaneDoc& doc, QWidget* parent)
    : CPropertyView(parent),
      doc_(doc),
      runPrintDialog_([](QDialog& d) { return d.exec(); }),
      printJob_(std::make_unique<CBackgroundJob>(doc)) {
    SetImageList(MakeTabImages());
    pages_ = {std::make_unique<DlgSketch>(doc),  std::make_unique<DlgVData>(doc),
              std::make_unique<DlgVoltage>(doc), std::make_unique<DlgGrads>(doc),
              std::make_unique<DlgMGrad>(doc),   std::make_unique<DlgVirtual>(doc)};
    connect(&doc_, &CCorvaneDoc::ViewsUpdated, this,
            [this](QObject* sender, int hint) { OnUpdate(sender, hint); });
}

CCorvaneView::~CCorvaneView() {
    // The pages belong to this view object, not to the tab area.
    while (GetPageCount() > 0) {
        RemovePage(0);
    }
}

void CCorvaneView::BuildTabSet(const corvane::DisplayItemSet& items) {
    while (GetPageCount() > 0) {
        RemovePage(0);
    }
    for (DisplayItem item : corvane::kTabOrder) {
        if (items.Shown(item)) {
            AddPage(itemPage(item), QString(), kTabImage[corvane::ItemIndex(item)]);
        }
    }
}

void CCorvaneView::OnDisplayItems(corvane::DisplayItemSet& items) {
    DlgSetDisp dialog(items, this);
    if (modal::Exec(dialog) != QDialog::Accepted || dialog.Flags() == items.flags) {
        return;
    }
    items.flags = dialog.Flags();
    BuildTabSet(items);
    if (GetPageCount() > 0) {
        SetActivePage(0);
    }
    update();
    doc_.updateKind = CCorvaneDoc::kDataChanged;
    doc_.UpdateAllViewsAndToolbar();
}

void CCorvaneView::OnActivePageChanged() {
    // The chart frame on display keeps the rectangle; with no page there is
    // no chart to capture.
    if (!GetActivePage()) {
        doc_.captureRect = QRect();
    }
}

int CCorvaneView::OnPreparePrinting() {
    doc_.RequestCommitTicks();
    printSettings_ = corvane::PrintSettings{};
    corvane::ReadPrintSettings(corvane::TempDirectory(), printSettings_);
    const QDate today = QDate::currentDate();
    printDate_ = {today.year(), today.month(), today.day()};
    printProject_ =
        std::make_shared<const corvane::Project>(corvane::SheetSnapshot(doc_.project()));
    printPageCount_ = corvane::LayoutPages(*printProject_, printSettings_, printDate_, 0, nullptr);
    return printPageCount_;
}

void CCorvaneView::OnFilePrint() {
    if (OnPreparePrinting() < 1) {
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(printer.get(), this);
    dialog.setMinMax(1, printPageCount_);
    if (runPrintDialog_(dialog) != QDialog::Accepted) {
        return;
    }
    // The job owns the printer; OnPrint reads only what OnPreparePrinting
    // left, which no command changes while the job holds the document busy.
    printJob_->Start([this, printer](corvane::ProgressSink& sink) -> CBackgroundJob::Delivery {
        if (OnPrint(*printer, &sink)) {
            return {};
        }
        return [this] {
            doc_.prompts().Message(QStringLiteral("打印失败！"), CorvanePrompts::Icon::Warning);
        };
    });
}

void CCorvaneView::OnFilePrintPreview() {
    if (OnPreparePrinting() < 1) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { OnPrint(*target); });
    runPrintDialog_(dialog);
}

bool CCorvaneView::OnPrint(QPrinter& printer, corvane::ProgressSink* progress) const {
    int first = 1;
    int last = printPageCount_;
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    QPainter painter;
    if (!printProject_ || first > last || !painter.begin(&printer)) {
        return false;
    }
    const bool done = render::PaintSheetPages(painter, printer, *printProject_, printSettings_,
                                              printDate_, first, last, progress);
    if (!done) {
        printer.abort();  // nothing half printed reaches the printer
    }
    painter.end();
    return done;
}
