#pragma once

#include <array>
#include <functional>
#include <memory>

#include "charts/CPropertyView.h"
#include "charts/DisplayItemSettings.h"
#include "platform/Progress.h"
#include "reports/PageLayout.h"

class CBackgroundJob;
class CCorvaneDoc;
class CChartPage;
class QDialog;
class QPrinter;

// The chart area of the main window: one tab per shown display item.
class CCorvaneView : public CPropertyView {
    Q_OBJECT
public:
    explicit CCorvaneView(CCorvaneDoc& doc, QWidget* parent = nullptr);
    ~CCorvaneView() override;

    // Rebuilds the tabs: the shown items in the order data array, data icons,
    // data colour spectrum, contour map, zone spectrum, simulated spectrum.
    void BuildTabSet(const corvane::DisplayItemSet& items);
    // The display-items command: the dialog, then, when the ticks changed,
    // the new set, the tabs rebuilt with the first one active, and every
    // chart recomputed.
    void OnDisplayItems(corvane::DisplayItemSet& items);
    CChartPage* itemPage(corvane::DisplayItem item) const {
        return pages_[static_cast<std::size_t>(corvane::ItemIndex(item))].get();
    }

    // Printing the test record sheet of the ticked zones. Each print starts
    // from the default settings and the settings file, takes a snapshot of
    // the project and counts the pages first (-1 when there are no zones).
    int OnPreparePrinting();
    // The print dialog, then the pages on a worker (CBackgroundJob).
    void OnFilePrint();
    void OnFilePrintPreview();
    // Draws the printer's chosen page range of the prepared sheet (all pages
    // when none is chosen); false when it could not or was cancelled.
    bool OnPrint(QPrinter& printer, corvane::ProgressSink* progress = nullptr) const;
    // Runs the print and preview dialogs; QDialog::exec unless a test answers them.
    void SetPrintDialogRunner(std::function<int(QDialog&)> runner) {
        runPrintDialog_ = std::move(runner);
    }
    CBackgroundJob& printJob() { return *printJob_; }

protected:
    void OnActivePageChanged() override;

private:
    CCorvaneDoc& doc_;
    corvane::PrintSettings printSettings_;
    corvane::PrintDate printDate_;
    std::shared_ptr<const corvane::Project> printProject_;
    int printPageCount_ = -1;
    std::function<int(QDialog&)> runPrintDialog_;
    std::unique_ptr<CBackgroundJob> printJob_;
    std::array<std::unique_ptr<CChartPage>, corvane::kDisplayItemCount> pages_;
};
