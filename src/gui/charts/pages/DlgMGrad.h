#pragma once

#include "charts/CChartPage.h"

// The page of the 等值区色谱 (zone colour spectrum).
class DlgMGrad : public CChartPage {
    Q_OBJECT
public:
    explicit DlgMGrad(CCorvaneDoc& doc) : CChartPage(doc, corvane::DisplayItem::ZoneSpectrum) {}
};
