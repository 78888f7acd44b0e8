#pragma once

#include "charts/CChartPage.h"

// The page of the 模拟化色谱 (simulated colour spectrum).
class DlgVirtual : public CChartPage {
    Q_OBJECT
public:
    explicit DlgVirtual(CCorvaneDoc& doc)
        : CChartPage(doc, corvane::DisplayItem::SimulatedSpectrum) {}
};
