#pragma once

#include <array>
#include <memory>

#include "charts/CPropertyView.h"
#include "charts/DisplayItemSettings.h"

class CCorvaneDoc;
class CChartPage;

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

protected:
    void OnActivePageChanged() override;

private:
    CCorvaneDoc& doc_;
    std::array<std::unique_ptr<CChartPage>, corvane::kDisplayItemCount> pages_;
};
