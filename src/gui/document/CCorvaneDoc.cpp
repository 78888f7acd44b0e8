#include "document/CCorvaneDoc.h"

#include <QDir>
#include <QFileInfo>
#include <span>

#include "assessment/ZoneStatistics.h"
#include "document/CProjectEditCommand.h"
#include "document/ProjectFile.h"
#include "platform/BmpWriter.h"
#include "platform/SystemErrorText.h"

namespace {

const QString kUntitled = QStringLiteral("锈蚀数据");
const QString kProjectFilter = QStringLiteral("钢筋锈蚀数据(*.xsy);;所有文件 (*.*)");

QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A message with the system's reason under it, in the user's language.
QString WithReason(const QString& text, const std::string& reason) {
    return text + QLatin1Char('\n') + FromUtf8(corvane::LocalizeSystemErrors(reason));
}

}  // namespace

CCorvaneDoc::CCorvaneDoc(CorvanePrompts& prompts, QObject* parent)
    : QObject(parent), prompts_(prompts) {
    connect(&undoStack_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        modified_ = !clean;
        emit StateChanged();
    });
    // The undo and redo commands are enabled by the stack's state.
    connect(&undoStack_, &QUndoStack::indexChanged, this, &CCorvaneDoc::StateChanged);
}

void CCorvaneDoc::ReplaceProject(corvane::Project&& project) {
    project_ = std::move(project);
    ++projectSerial_;
    // The steps of the previous project cannot be taken back into this one.
    undoStack_.clear();
}

void CCorvaneDoc::SetBusy(bool busy) {
    if (busy_ != busy) {
        busy_ = busy;
        emit StateChanged();
    }
}

void CCorvaneDoc::HoldBusy() {
    ++busyHolds_;
    SetBusy(true);
}

void CCorvaneDoc::ReleaseBusy() {
    if (busyHolds_ > 0 && --busyHolds_ == 0) {
        SetBusy(false);
    }
}

void CCorvaneDoc::SetModifiedFlag(bool modified) {
    // A change outside the undo steps: no undo leads back to the saved state.
    if (modified) {
        undoStack_.resetClean();
    } else {
        undoStack_.setClean();
    }
    if (modified_ != modified) {
        modified_ = modified;
        emit StateChanged();
    }
}

QString CCorvaneDoc::Title() const {
    return path_.isEmpty() ? kUntitled : QFileInfo(path_).fileName();
}

void CCorvaneDoc::UpdateAllViewsAndToolbar(QObject* sender, int hint) {
    corvane::ComputeZoneStats(project_, -1);
    emit ViewsUpdated(sender, hint);
    emit MemberBoxesRefresh();
    emit StateChanged();
    // A view that looks at the flags later (a delayed redraw, a timer) must
    // not take an old update for a pending one.
    updateFromView = 0;
    updateKind = kNothingPending;
}

bool CCorvaneDoc::SelectZone(int index) {
    if (busy_ || !project_.HasZone(index) || index == project_.currentZone ||
        !CommitPendingEdits()) {
        return false;
    }
    project_.currentZone = index;
    updateFromView = 1;
    updateKind = kZoneSelected;
    UpdateAllViewsAndToolbar();
    return true;
}

void CCorvaneDoc::SelectPoint(int index) {
    corvane::ZoneRecord* zone = CurrentZone();
    if (!zone) {
        return;
    }
    zone->currentPoint = (index >= 0 && index < zone->PointCount()) ? index : -1;
    emit StateChanged();
}

bool CCorvaneDoc::CanEditOrDeletePoint() const {
    const corvane::ZoneRecord* zone = project_.ResolveZone(-1);
    return zone && corvane::CanEditOrDeletePoint(*zone);
}

// ---- file commands ----

bool CCorvaneDoc::OpenDocumentFile(const QString& path) {
    if (busy_ || !SaveModified()) {
        return false;
    }
    corvane::Project loaded;
    std::string error;
    const corvane::LoadStatus status =
        corvane::LoadProjectFile(QFile::encodeName(path).toStdString(), loaded, &error);
    switch (status) {
        case corvane::LoadStatus::NotProjectFile:
            // Not one of ours: the open project stays as it was.
            return false;
        case corvane::LoadStatus::OpenFailed:
            prompts_.Message(WithReason(QString::fromUtf8(corvane::kFileOpenFailedText), error),
                             CorvanePrompts::Icon::Warning);
            emit RecentFileFailed(path);
            return false;
        case corvane::LoadStatus::ReadError:
            // The zones read before the fault stay for the user to look at, but
            // the damaged file's name is not taken, so that a later save cannot
            // replace the file with the incomplete project without being asked.
            ReplaceProject(std::move(loaded));
            project_.currentZone = -1;
            project_.CountTickedZones();
            path_.clear();
            modified_ = false;
            updateFromView = 0;
            updateKind = kDataChanged;
            UpdateAllViewsAndToolbar();
            prompts_.Message(QString::fromUtf8(corvane::kReadErrorText),
                             CorvanePrompts::Icon::Warning);
            return false;
        case corvane::LoadStatus::Ok:
            break;
    }
    ReplaceProject(std::move(loaded));
    path_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    updateFromView = 0;
    updateKind = kDataChanged;
    UpdateAllViewsAndToolbar();
    emit RecentFileUsed(path_);
    return true;
}

void CCorvaneDoc::OnFileOpen() {
    if (busy_) {
        return;
    }
    const QString path = prompts_.OpenFileName(QStringLiteral("打开"), kProjectFilter);
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CCorvaneDoc::OnFileNew() {
    if (busy_ || !SaveModified()) {
        return;
    }
    // A new project starts empty; keeping the old zones under an untitled
    // name would invite saving them by mistake.
    ReplaceProject(corvane::Project{});
    path_.clear();
    modified_ = false;
    updateFromView = 0;
    updateKind = kDataChanged;
    UpdateAllViewsAndToolbar();
}

bool CCorvaneDoc::DoSave(const QString& path) {
    RequestCommitTicks();
    const corvane::SaveResult result =
        corvane::SaveProjectFile(QFile::encodeName(path).toStdString(), project_);
    if (!result.ok) {
        prompts_.Message(WithReason(QStringLiteral("文件保存失败!"), result.error),
                         CorvanePrompts::Icon::Warning);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    undoStack_.setClean();
    modified_ = false;
    emit StateChanged();
    emit RecentFileUsed(path_);
    return true;
}

bool CCorvaneDoc::OnFileSave() {
    if (!CanStore()) {
        return false;
    }
    if (path_.isEmpty()) {
        return OnFileSaveAs();
    }
    return DoSave(path_);
}

bool CCorvaneDoc::OnFileSaveAs() {
    if (!CanStore()) {
        return false;
    }
    const QString suggested = path_.isEmpty() ? kUntitled + QStringLiteral(".xsy") : path_;
    const QString path = prompts_.SaveFileName(QStringLiteral("另存为"), suggested, kProjectFilter,
                                               QStringLiteral("xsy"), true);
    if (path.isEmpty()) {
        return false;
    }
    return DoSave(path);
}

void CCorvaneDoc::OnSelectSave() {
    if (!CanStore()) {
        return;
    }
    RequestCommitTicks();
    project_.CountTickedZones();
    if (project_.tickedZoneCount <= 0) {
        prompts_.Message(QString::fromUtf8(corvane::kSelectZonesText),
                         CorvanePrompts::Icon::Information);
        return;
    }
    const QString path = prompts_.SaveFileName(
        QStringLiteral("另存为"), QStringLiteral("锈蚀文件.xsy"),
        QStringLiteral("锈蚀文件(*.xsy);;所有文件 (*.*)"), QStringLiteral("xsy"), true);
    if (path.isEmpty()) {
        return;
    }
    const corvane::SaveResult result =
        corvane::SaveTickedZonesFile(QFile::encodeName(path).toStdString(), project_);
    if (!result.ok) {
        prompts_.Message(WithReason(QString::fromUtf8(corvane::kFileOpenFailedText), result.error),
                         CorvanePrompts::Icon::Warning);
    }
}

bool CCorvaneDoc::SaveModified() {
    return SaveModified(QStringLiteral("是否保存对“%1”的更改？").arg(Title()));
}

bool CCorvaneDoc::SaveModified(const QString& question) {
    if (!modified_) {
        return true;
    }
    switch (prompts_.Ask(question, CorvanePrompts::Buttons::YesNoCancel)) {
        case CorvanePrompts::Answer::Yes:
            // A project that cannot be stored (no zones, busy) has nothing to keep.
            return !CanStore() || OnFileSave();
        case CorvanePrompts::Answer::No:
            return true;
        case CorvanePrompts::Answer::Cancel:
            break;
    }
    return false;
}

void CCorvaneDoc::ForgetPathName() {
    path_.clear();
    undoStack_.setClean();
    modified_ = false;
    emit StateChanged();
}

bool CCorvaneDoc::CanCloseFrame() {
    if (busy_) {
        const QString question =
            QStringLiteral("计算尚未完成，强行退出可能导致程序异常，是否强行退出本程序？");
        if (prompts_.Ask(question, CorvanePrompts::Buttons::YesNoCancel) !=
            CorvanePrompts::Answer::Yes) {
            return false;
        }
        return true;
    }
    return SaveModified();
}

// ---- undo and redo ----

bool CCorvaneDoc::ApplyUndoableEdit(const QString& text, corvane::EditScope scope, int zone,
                                    const std::function<bool(corvane::Project&)>& edit) {
    if (busy_) {
        return false;
    }
    if (zone < 0) {
        zone = project_.currentZone;
    }
    corvane::ProjectSnapshot before = corvane::ProjectSnapshot::Capture(project_, scope, zone);
    if (!edit(project_)) {
        return false;
    }
    corvane::ProjectSnapshot after = corvane::ProjectSnapshot::Capture(project_, scope, zone);
    RecomputeStats(after);
    if (after.SameAs(before)) {
        return false;
    }
    undoStack_.push(new CProjectEditCommand(*this, text, std::move(before), std::move(after)));
    emit StateChanged();
    return true;
}

void CCorvaneDoc::RecomputeStats(const corvane::ProjectSnapshot& changed) {
    switch (changed.Scope()) {
        case corvane::EditScope::Header:
        case corvane::EditScope::AllZones:
            // The criteria and the electrode judge every zone.
            corvane::ComputeAllZoneStats(project_);
            break;
        case corvane::EditScope::Zone:
            corvane::ComputeZoneStats(project_, changed.ZoneIndex());
            break;
        case corvane::EditScope::Ticks:
            break;
    }
}

void CCorvaneDoc::RestoreSnapshot(const corvane::ProjectSnapshot& snapshot) {
    snapshot.Restore(project_);
    RecomputeStats(snapshot);
    if (snapshot.Scope() == corvane::EditScope::Ticks) {
        emit TicksRestored();
    }
}

void CCorvaneDoc::ShowRestoredState() {
    updateFromView = 0;
    updateKind = kDataChanged;
    UpdateAllViewsAndToolbar();
}

void CCorvaneDoc::OnUndo() {
    TakeUndoStep(true);
}

void CCorvaneDoc::OnRedo() {
    TakeUndoStep(false);
}

void CCorvaneDoc::TakeUndoStep(bool back) {
    // What is being typed or ticked is a step of its own, taken back first.
    if (busy_ || !CommitPendingEdits()) {
        return;
    }
    RequestCommitTicks();
    if (!(back ? CanUndo() : CanRedo())) {
        return;
    }
    if (back) {
        undoStack_.undo();
    } else {
        undoStack_.redo();
    }
    ShowRestoredState();
}

// ---- editing commands ----

void CCorvaneDoc::EndZoneEdit() {
    updateFromView = 0;
    updateKind = kDataChanged;
    UpdateAllViewsAndToolbar();
}

int CCorvaneDoc::InsertZones(std::vector<corvane::ZoneRecord> zones) {
    if (busy_ || zones.empty()) {
        return -1;
    }
    RequestCommitTicks();
    const int first = project_.ZoneCount();
    const bool added = ApplyUndoableEdit(QStringLiteral("导入测区"), corvane::EditScope::AllZones,
                                         -1, [&](corvane::Project& p) {
                                             for (corvane::ZoneRecord& zone : zones) {
                                                 p.zones.push_back(std::move(zone));
                                             }
                                             p.CountTickedZones();
                                             return true;
                                         });
    if (!added) {
        return -1;
    }
    project_.currentZone = first;
    EndZoneEdit();
    return first;
}

void CCorvaneDoc::OnMemberInfo() {
    if (busy_ || !HasZones()) {
        return;
    }
    corvane::MemberInfo member = project_.header.member;
    if (!prompts_.RunMemberDialog(member)) {
        return;
    }
    ApplyUndoableEdit(QStringLiteral("构件信息"), corvane::EditScope::Header, -1,
                      [&](corvane::Project& p) {
                          p.header.member = member;
                          return true;
                      });
    emit MemberBoxesRefresh();
}

void CCorvaneDoc::OnCriteria() {
    if (busy_ || !HasZones()) {
        return;
    }
    CriteriaDialogData data{project_.header.criteria, project_.header.electrode};
    if (!prompts_.RunCriteriaDialog(data)) {
        return;
    }
    const bool changed = ApplyUndoableEdit(QStringLiteral("判定标准"), corvane::EditScope::Header,
                                           -1, [&](corvane::Project& p) {
                                               p.header.criteria = data.criteria;
                                               p.header.electrode = data.electrode;
                                               return true;
                                           });
    if (changed) {
        updateFromView = 0;
        updateKind = kDataChanged;
        UpdateAllViewsAndToolbar();
    }
}

void CCorvaneDoc::OnAddPoint() {
    if (busy_ || !CanAddPoint()) {
        return;
    }
    const int zoneIndex = project_.currentZone;
    PointDialogData data;
    data.spacingX = project_.zones[static_cast<std::size_t>(zoneIndex)].spacingX;
    data.spacingY = project_.zones[static_cast<std::size_t>(zoneIndex)].spacingY;
    data.positionEditable = true;
    bool overwrite = false;
    for (;;) {
        if (!prompts_.RunPointDialog(data) || !project_.HasZone(zoneIndex)) {
            return;
        }
        const corvane::ZoneRecord& zone = project_.zones[static_cast<std::size_t>(zoneIndex)];
        if (corvane::FindPointAt(zone, data.x, data.y) < 0) {
            break;
        }
        const CorvanePrompts::Answer answer =
            prompts_.Ask(QStringLiteral("新建测点与已有测点位置相同，是否覆盖已有测点？"),
                         CorvanePrompts::Buttons::YesNoCancel);
        if (answer == CorvanePrompts::Answer::Cancel) {
            return;
        }
        if (answer == CorvanePrompts::Answer::Yes) {
            overwrite = true;
            break;
        }
        // No: the dialog opens again with the values just entered.
    }
    ApplyUndoableEdit(overwrite ? QStringLiteral("覆盖测点") : QStringLiteral("添加测点"),
                      corvane::EditScope::Zone, zoneIndex, [&](corvane::Project& p) {
                          corvane::ZoneRecord& zone = p.zones[static_cast<std::size_t>(zoneIndex)];
                          if (overwrite) {
                              corvane::OverwritePointsAt(zone, data.x, data.y, data.potential);
                          } else {
                              corvane::AppendPoint(zone, {data.x, data.y, data.potential});
                          }
                          return true;
                      });
    EndZoneEdit();
}

void CCorvaneDoc::OnEditPoint() {
    if (busy_ || !CanEditOrDeletePoint()) {
        return;
    }
    corvane::ZoneRecord* zone = CurrentZone();
    const corvane::PointRecord& point = zone->points[static_cast<std::size_t>(zone->currentPoint)];
    PointDialogData data;
    data.potential = point.potential;
    data.x = point.x;
    data.y = point.y;
    data.spacingX = zone->spacingX;
    data.spacingY = zone->spacingY;
    data.positionEditable = false;
    if (!prompts_.RunPointDialog(data)) {
        return;
    }
    if (CurrentZone() && ApplyUndoableEdit(QStringLiteral("编辑测点"), corvane::EditScope::Zone, -1,
                                           [&](corvane::Project& p) {
                                               return corvane::SetCurrentPointPotential(
                                                   *p.ResolveZone(-1), data.potential);
                                           })) {
        EndZoneEdit();
    }
}

void CCorvaneDoc::OnDeletePoint() {
    if (busy_ || !CanEditOrDeletePoint()) {
        return;
    }
    if (prompts_.Ask(QStringLiteral("是否删除当前数据?"), CorvanePrompts::Buttons::YesNoCancel) !=
        CorvanePrompts::Answer::Yes) {
        return;
    }
    if (CurrentZone() &&
        ApplyUndoableEdit(
            QStringLiteral("删除测点"), corvane::EditScope::Zone, -1,
            [](corvane::Project& p) { return corvane::DeleteCurrentPoint(*p.ResolveZone(-1)); })) {
        EndZoneEdit();
    }
}

bool CCorvaneDoc::EditSelectedPointValue(int potential) {
    corvane::ZoneRecord* zone = CurrentZone();
    if (busy_ || !zone || zone->currentPoint < 0 || zone->currentPoint >= zone->PointCount()) {
        return false;
    }
    const corvane::PointRecord& point = zone->points[static_cast<std::size_t>(zone->currentPoint)];
    if (point.potential == potential) {
        return false;
    }
    ApplyUndoableEdit(QStringLiteral("修改电位值"), corvane::EditScope::Zone, -1,
                      [&](corvane::Project& p) {
                          corvane::ZoneRecord& z = *p.ResolveZone(-1);
                          z.points[static_cast<std::size_t>(z.currentPoint)].potential = potential;
                          return true;
                      });
    // The chart that sent the value drives the update: the zone list keeps its rows.
    updateFromView = 1;
    updateKind = kDataChanged;
    UpdateAllViewsAndToolbar();
    return true;
}

bool CCorvaneDoc::SetDisplayRatio(int item, int ratio) {
    if (busy_ || item < 0 || item >= corvane::ProjectHeader::kDisplayItems || ratio < 1 ||
        ratio > kMaxDisplayRatio) {
        return false;
    }
    project_.header.displayScale[static_cast<std::size_t>(item)] = ratio * 8;
    if (HasZones()) {
        SetModifiedFlag();
    }
    return true;
}

void CCorvaneDoc::SetMemberBoxText(int which, const QString& text) {
    if (HasZones() && !busy_) {
        ApplyUndoableEdit(which == 0 ? QStringLiteral("构件名称") : QStringLiteral("构件描述"),
                          corvane::EditScope::Header, -1, [&](corvane::Project& p) {
                              corvane::FixedText<32>& field = which == 0
                                                                  ? p.header.member.memberName
                                                                  : p.header.member.memberDesc;
                              return corvane::SetMemberText(field, text.toStdString());
                          });
    }
    // The box shows what the document holds: the cut text, or the old text
    // when the edit was refused.
    emit MemberBoxesRefresh();
}

void CCorvaneDoc::ApplyZoneParameters(const corvane::ZoneParameters& values, bool fromTestTypeBox) {
    corvane::ZoneRecord* zone = CurrentZone();
    if (busy_ || !zone) {
        return;
    }
    if (!ApplyUndoableEdit(
            QStringLiteral("测区参数"), corvane::EditScope::Zone, -1, [&](corvane::Project& p) {
                return corvane::ApplyZoneParameters(*p.ResolveZone(-1), values, fromTestTypeBox);
            })) {
        return;
    }
    updateFromView = 0;
    updateKind = kDataChanged;
    UpdateAllViewsAndToolbar();
}

void CCorvaneDoc::CommitTicks(const std::vector<bool>& ticks) {
    if (!HasZones()) {
        return;
    }
    ApplyUndoableEdit(QStringLiteral("勾选测区"), corvane::EditScope::Ticks, -1,
                      [&](corvane::Project& p) {
                          bool changed = false;
                          const std::size_t n = std::min(ticks.size(), p.zones.size());
                          for (std::size_t i = 0; i < n; ++i) {
                              const int value = ticks[i] ? 1 : 0;
                              if ((p.zones[i].ticked != 0) != (value != 0)) {
                                  p.zones[i].ticked = value;
                                  changed = true;
                              }
                          }
                          return changed;
                      });
    project_.CountTickedZones();
}

// ---- save bitmap ----

void CCorvaneDoc::OnSaveBitmap() {
    if (!CanStore()) {
        return;
    }
    QImage image;
    if (captureRect.width() > 0 && captureRect.height() > 0 && grabber_) {
        image = grabber_(captureRect);
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        prompts_.Message(QStringLiteral("当前没有可保存的图表。"),
                         CorvanePrompts::Icon::Information);
        return;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        prompts_.Message(QString::fromUtf8(corvane::kNoMemoryText), CorvanePrompts::Icon::Warning);
        return;
    }
    QString path;
    for (;;) {
        path = prompts_.SaveFileName(QStringLiteral("另存为"), QStringLiteral("位图文件"),
                                     QStringLiteral("位图文件(*.bmp);;所有文件 (*.*)"),
                                     QStringLiteral("bmp"), false);
        if (path.isEmpty()) {
            return;
        }
        if (!QFileInfo::exists(path)) {
            break;
        }
        const QString question = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                                 QStringLiteral(" 已存在。要替换它吗？");
        if (prompts_.Ask(question, CorvanePrompts::Buttons::YesNo) == CorvanePrompts::Answer::Yes) {
            break;
        }
    }
    corvane::BmpSource source;
    source.width = image.width();
    source.height = image.height();
    source.bitCount = 32;
    source.stride = static_cast<std::size_t>(image.bytesPerLine());
    source.pixels = std::span<const std::uint8_t>(image.constBits(),
                                                  static_cast<std::size_t>(image.sizeInBytes()));
    const corvane::BmpWriteResult result =
        corvane::WriteBmpFile(QFile::encodeName(path).toStdString(), source);
    if (result.status == corvane::BmpStatus::NoMemory) {
        prompts_.Message(QString::fromUtf8(corvane::kNoMemoryText), CorvanePrompts::Icon::Warning);
    } else if (result.status == corvane::BmpStatus::CreateFailed) {
        prompts_.Message(WithReason(QString::fromUtf8(corvane::kFileOpenFailedText), result.error),
                         CorvanePrompts::Icon::Warning);
    }
}
