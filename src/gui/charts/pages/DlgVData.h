#pragma once

#include "charts/CChartPage.h"

// The page of the 数据阵列 (data array).
class DlgVData : public CChartPage {
    Q_OBJECT
public:
    explicit DlgVData(CCorvaneDoc& doc) : CChartPage(doc, corvane::DisplayItem::DataArray) {}
};
