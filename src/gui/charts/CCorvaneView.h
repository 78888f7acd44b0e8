#pragma once

#include <array>
#include <memory>

#include "charts/CPropertyView.h"

class CCorvaneDoc;
class CDisplayItemPage;

// The chart area of the main window: one tab per shown display item.
class CCorvaneView : public CPropertyView {
    Q_OBJECT
public:
    static constexpr int kDisplayItems = 6;
    using ItemFlags = std::array<bool, kDisplayItems>;
    // Data icons, data array and data colour spectrum are shown at first.
    static constexpr ItemFlags kDefaultItems{true, true, true, false, false, false};

    explicit CCorvaneView(CCorvaneDoc& doc, QWidget* parent = nullptr);
    ~CCorvaneView() override;

    // Rebuilds the tabs: the shown items in the order data array, data icons,
    // data colour spectrum, contour map, zone spectrum, simulated spectrum.
    void BuildTabSet(const ItemFlags& shown);
    CDisplayItemPage* itemPage(int item) const {
        return pages_[static_cast<std::size_t>(item)].get();
    }

protected:
    void OnActivePageChanged() override;

private:
    CCorvaneDoc& doc_;
    std::array<std::unique_ptr<CDisplayItemPage>, kDisplayItems> pages_;
};
