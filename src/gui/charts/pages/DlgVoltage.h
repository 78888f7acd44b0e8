#pragma once

#include "charts/CChartPage.h"

// The page of the 数据色谱 (data colour spectrum).
class DlgVoltage : public CChartPage {
    Q_OBJECT
public:
    explicit DlgVoltage(CCorvaneDoc& doc) : CChartPage(doc, corvane::DisplayItem::DataSpectrum) {}
};
