#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <vector>

#include "document/CorvanePrompts.h"
#include "document/Project.h"
#include "document/ProjectSnapshot.h"
#include "document/ZoneEditing.h"

// The open project and everything the views share about it. It owns the
// core project for its whole life, runs the file and editing commands, and
// announces every change through UpdateAllViewsAndToolbar. It includes no
// widget: the user is reached through CorvanePrompts.
class CCorvaneDoc : public QObject {
    Q_OBJECT
public:
    // Why the views are being updated.
    enum UpdateKind { kNothingPending = 0, kDataChanged = 1, kZoneSelected = 2 };

    explicit CCorvaneDoc(CorvanePrompts& prompts, QObject* parent = nullptr);

    corvane::Project& project() { return project_; }
    const corvane::Project& project() const { return project_; }
    CorvanePrompts& prompts() { return prompts_; }
    // Puts a whole new set of zones in place (open, new, an import). The
    // caller then sets the update flags and updates the views.
    void ReplaceProject(corvane::Project&& project);
    // Changes with every ReplaceProject: the zone list keeps its unsaved
    // ticks across refreshes only while this stays the same.
    int projectSerial() const { return projectSerial_; }
    int ZoneCount() const { return project_.ZoneCount(); }
    int currentZone() const { return project_.currentZone; }
    corvane::ZoneRecord* CurrentZone() { return project_.ResolveZone(-1); }

    bool busy() const { return busy_; }
    void SetBusy(bool busy);
    // Long work on a worker holds the document busy; it stays busy until the
    // last holder has let go, so two jobs cannot clear each other's flag.
    void HoldBusy();
    void ReleaseBusy();
    int updateKind = kNothingPending;
    int updateFromView = 0;

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);
    QString PathName() const { return path_; }
    // The file name, or "锈蚀数据" for an untitled project.
    QString Title() const;

    // Rectangle of the chart on display, in the main window's coordinates;
    // the chart views keep it current and save-bitmap copies it.
    QRect captureRect;
    void SetScreenGrabber(std::function<QImage(const QRect&)> grabber) {
        grabber_ = std::move(grabber);
    }

    // Recomputes the current zone's statistics, updates every view (except
    // `sender`) and the tool bar's member boxes. The views read updateKind and
    // updateFromView while they are updated; both are 0 again afterwards.
    void UpdateAllViewsAndToolbar(QObject* sender = nullptr, int hint = 0);
    // The zone list and the charts pick the current zone through this. What is
    // being typed for the current zone is committed first; false when the zone
    // did not change (busy, no such zone, the entry being typed is invalid).
    bool SelectZone(int index);
    // The data chart picks the current zone's selected point through this.
    void SelectPoint(int index);

    // Enable rules of the commands.
    bool HasZones() const { return !project_.zones.empty(); }
    bool CanStore() const { return HasZones() && !busy_; }
    bool CanAddPoint() const { return project_.HasZone(project_.currentZone); }
    bool CanEditOrDeletePoint() const;

    // File commands. Each does nothing while busy.
    bool OpenDocumentFile(const QString& path);
    void OnFileOpen();
    void OnFileNew();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnSelectSave();
    // The save-changes question; false when the user cancelled or the save failed.
    bool SaveModified();
    bool SaveModified(const QString& question);
    // The project becomes a new, untitled one with the same zones: the file
    // name and the modified flag are forgotten (the data transfer does this
    // before it reads the instrument).
    void ForgetPathName();
    // Closing the main window: while busy asks whether to quit anyway, then
    // the save-changes question.
    bool CanCloseFrame();

    // Undo and redo. Every change the user makes to the stored project goes
    // through ApplyUndoableEdit: it captures the part of the project that
    // `scope` names (the zone `zone` for EditScope::Zone, -1 the current one),
    // runs `edit` on the project, captures the part again and, when `edit`
    // returns true and something changed, pushes one step named `text` onto
    // the undo stack; the project is then modified until the stack returns to
    // the state of the last save. The caller updates the views as after any
    // edit; the statistics of the changed part are already recomputed.
    // Returns whether a step was pushed; nothing runs while busy.
    bool ApplyUndoableEdit(const QString& text, corvane::EditScope scope, int zone,
                           const std::function<bool(corvane::Project&)>& edit);
    QUndoStack& undoStack() { return undoStack_; }
    bool CanUndo() const { return !busy_ && undoStack_.canUndo(); }
    bool CanRedo() const { return !busy_ && undoStack_.canRedo(); }
    void OnUndo();
    void OnRedo();
    // The undo stack puts a captured part back through this.
    void RestoreSnapshot(const corvane::ProjectSnapshot& snapshot);

    // Editing commands.
    void OnMemberInfo();
    void OnCriteria();
    void OnAddPoint();
    void OnEditPoint();
    void OnDeletePoint();
    void OnSaveBitmap();

    // The readout bar's potential field: the selected point of the current
    // zone gets the value, and every view recomputes. False (nothing changed)
    // while busy, without a selected point, or when the value is the same.
    bool EditSelectedPointValue(int potential);
    // The chart of display item `item` shows cells of `ratio` x 8 pixels from
    // now on (ratio 1..kMaxDisplayRatio, the slider's range); stored in the
    // project (which is then modified when it has zones). False while busy.
    static constexpr int kMaxDisplayRatio = 10;
    bool SetDisplayRatio(int item, int ratio);

    // A tool bar member box lost the focus: 0 = name, 1 = description.
    void SetMemberBoxText(int which, const QString& text);
    // The zone-parameters panel's apply; `fromTestTypeBox` when the test-type
    // box changed its selection.
    void ApplyZoneParameters(const corvane::ZoneParameters& values, bool fromTestTypeBox);
    // Adds zones after the existing ones (an import of points from a file)
    // as one undoable step: the zone list's ticks are committed first, the
    // first new zone becomes the current one and the views update. Returns
    // the index of the first new zone; -1 (nothing changed) while busy or
    // for no zones.
    int InsertZones(std::vector<corvane::ZoneRecord> zones);
    // Printing and the reports call this first, as the saves do.
    void RequestCommitTicks() { emit CommitTicksRequested(); }
    // The zone list's tick boxes, one per zone in order.
    void CommitTicks(const std::vector<bool>& ticks);

    // Progress 0..100 of a long computation; callable from any thread.
    void ReportProgress(int percent) { emit ProgressChanged(percent); }
    // The text of the status bar's message pane ("申请大块存储区..."); an empty
    // text puts "就绪" back. Callable from any thread.
    void ShowStatusText(const QString& text) { emit StatusTextChanged(text); }

    // Whatever is being typed into a field of the main window (member boxes,
    // zone parameters) belongs to the project before a command acts on it.
    // The frame installs the committer; it returns false when an entry is
    // invalid (the user has been told and the entry keeps the focus).
    void SetEditCommitter(std::function<bool()> committer) { committer_ = std::move(committer); }
    bool CommitPendingEdits() { return !committer_ || committer_(); }

signals:
    void ViewsUpdated(QObject* sender, int hint);
    void MemberBoxesRefresh();
    // Asks the zone list to copy its tick boxes in (before saves, reports, printing).
    void CommitTicksRequested();
    // Something an enable rule or the title depends on may have changed.
    void StateChanged();
    void ProgressChanged(int percent);
    void StatusTextChanged(const QString& text);
    void RecentFileUsed(const QString& path);
    void RecentFileFailed(const QString& path);
    // An undo or redo put the zones' tick flags back: the zone list shows them.
    void TicksRestored();

private:
    bool DoSave(const QString& path);
    void EndZoneEdit();
    void RecomputeStats(const corvane::ProjectSnapshot& changed);
    void ShowRestoredState();
    void TakeUndoStep(bool back);

    CorvanePrompts& prompts_;
    corvane::Project project_;
    int projectSerial_ = 0;
    bool busy_ = false;
    int busyHolds_ = 0;
    bool modified_ = false;
    QString path_;
    std::function<QImage(const QRect&)> grabber_;
    std::function<bool()> committer_;
    QUndoStack undoStack_;
};
