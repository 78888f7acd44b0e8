#pragma once

#include <QWidget>
#include <vector>

class QToolButton;
class QTreeWidget;
class CCorvaneDoc;
class DlgPrmter;
class DlgResult;

// The zone list pane of the dock "控制面板": the zones with their tick boxes,
// and under them the zone-parameters and result-statistics panels, each
// behind a header button that folds it.
class CWorkSpaceView : public QWidget {
    Q_OBJECT
public:
    enum Panel { kParametersPanel = 0, kResultPanel = 1 };

    explicit CWorkSpaceView(CCorvaneDoc& doc, QWidget* parent = nullptr);
    ~CWorkSpaceView() override;

    void RefreshZoneList();
    void SelectZoneFromList();
    // Copies the tick boxes into the zones (the document marks itself
    // modified when one changed).
    void CommitTicks();
    // The zones' stored ticks in the tick boxes (after an undo or redo).
    void ShowStoredTicks();
    void TogglePanel(Panel panel);
    bool IsPanelExpanded(Panel panel) const { return expanded_[panel]; }

    QTreeWidget* zoneList() const { return list_; }
    QToolButton* panelButton(Panel panel) const { return headers_[panel]; }
    DlgPrmter* parametersPanel() const { return parameters_; }
    DlgResult* resultPanel() const { return result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnViewsUpdated(QObject* sender, int hint);
    void ShowCurrentZoneSelected();
    void ShowPanelState(Panel panel);

    CCorvaneDoc& doc_;
    QTreeWidget* list_;
    QToolButton* headers_[2];
    QWidget* panels_[2];
    DlgPrmter* parameters_;
    DlgResult* result_;
    bool expanded_[2] = {true, true};
    bool filling_ = false;
    int listedSerial_ = -1;
};
