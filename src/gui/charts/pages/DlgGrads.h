#pragma once

#include "charts/CChartPage.h"

// The page of the 电位等值线图 (potential contour map).
class DlgGrads : public CChartPage {
    Q_OBJECT
public:
    explicit DlgGrads(CCorvaneDoc& doc) : CChartPage(doc, corvane::DisplayItem::ContourMap) {}
};
