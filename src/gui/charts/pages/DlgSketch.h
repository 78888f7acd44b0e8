#pragma once

#include "charts/CChartPage.h"

// The page of the 数据图标 (data icons).
class DlgSketch : public CChartPage {
    Q_OBJECT
public:
    explicit DlgSketch(CCorvaneDoc& doc) : CChartPage(doc, corvane::DisplayItem::DataIcons) {}
};
