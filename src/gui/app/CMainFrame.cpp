#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "app/AppTexts.h"
#include "app/CAboutDlg.h"
#include "app/CommandIds.h"
#include "controls/GbkLineEdit.h"
#include "document/CCorvaneDoc.h"
#include "workspace/CWorkSpaceView.h"
#include "workspace/DlgPrmter.h"

namespace {

const QString kRecentGroup = QStringLiteral("Recent File List");

QFont ToolBarFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

// The tool-bar picture of each command, from the program's own resources.
QIcon CommandIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(name)));
}

// "打开(&O)..." as a tool tip: "打开".
QString ToolTipText(QString text) {
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$"));
    return text.remove(accelerator);
}

}  // namespace

CMainFrame::CMainFrame(CCorvaneDoc& doc, corvane::DisplayItemSet& items, QWidget* parent)
    : QMainWindow(parent), doc_(doc) {
    setWindowIcon(QIcon(QStringLiteral(":/icons/corvane.svg")));
    view_ = new CCorvaneView(doc_, this);
    setCentralWidget(view_);
    view_->BuildTabSet(items);

    dock_ = new QDockWidget(QStringLiteral("控制面板"), this);
    dock_->setObjectName(QStringLiteral("zoneListBar"));
    workSpace_ = new CWorkSpaceView(doc_, dock_);
    dock_->setWidget(workSpace_);
    addDockWidget(Qt::LeftDockWidgetArea, dock_);
    resizeDocks({dock_}, {310}, Qt::Horizontal);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    SetBuiltInHandlers();
    LoadRecentFiles();
    SetCommandHandler(
        cmd::kDisplayItems,
        [this, &items] {
            // Pages must not be rebuilt under a chart that is computing.
            if (!doc_.busy()) {
                view_->OnDisplayItems(items);
            }
        },
        EnableRule::Always);

    connect(&doc_, &CCorvaneDoc::StateChanged, this, [this] {
        UpdateCommandUi();
        UpdateTitle();
    });
    connect(&doc_, &CCorvaneDoc::MemberBoxesRefresh, this, &CMainFrame::RefreshMemberBoxes);
    connect(&doc_, &CCorvaneDoc::ProgressChanged, progress_, &QProgressBar::setValue);
    connect(&doc_, &CCorvaneDoc::StatusTextChanged, message_, [this](const QString& text) {
        message_->setText(text.isEmpty() ? QStringLiteral("就绪") : text);
    });
    connect(&doc_, &CCorvaneDoc::RecentFileUsed, this, &CMainFrame::AddRecentFile);
    connect(&doc_, &CCorvaneDoc::RecentFileFailed, this, &CMainFrame::RemoveRecentFile);
    connect(dock_, &QDockWidget::visibilityChanged, this, [this] { UpdateCommandUi(); });
    doc_.SetScreenGrabber([this](const QRect& rect) { return grab(rect).toImage(); });
    doc_.SetEditCommitter([this] { return CommitFieldEdits(); });

    resize(1024, 720);
    view_->OnInitialUpdate();
    RefreshMemberBoxes();
    UpdateCommandUi();
    UpdateTitle();
}

CMainFrame::~CMainFrame() {
    doc_.SetEditCommitter({});
    doc_.SetScreenGrabber({});
    // Hiding the children on the way out must not reach the half-destroyed frame.
    disconnect(dock_, nullptr, this, nullptr);
    disconnect(&doc_, nullptr, this, nullptr);
    disconnect(memberName_, nullptr, this, nullptr);
    disconnect(memberDesc_, nullptr, this, nullptr);
}

QAction* CMainFrame::MakeAction(int id, const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setToolTip(ToolTipText(text));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    actions_.insert(id, action);
    return action;
}

void CMainFrame::BuildMenus() {
    MakeAction(cmd::kOpen, QStringLiteral("打开(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O))
        ->setIcon(CommandIcon("open"));
    MakeAction(cmd::kSave, QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S))
        ->setIcon(CommandIcon("save"));
    MakeAction(cmd::kSaveAs, QStringLiteral("另存为(&A)..."));
    MakeAction(cmd::kSelectSave, QStringLiteral("选择保存(&E)"),
               QKeySequence(Qt::CTRL | Qt::Key_L));
    MakeAction(cmd::kWordReport, QStringLiteral("生成Word报告(&W)"))
        ->setIcon(CommandIcon("word-report"));
    MakeAction(cmd::kExcelReport, QStringLiteral("生成Excel报表(&E)"))
        ->setIcon(CommandIcon("excel-report"));
    MakeAction(cmd::kPrint, QStringLiteral("打印(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P))
        ->setIcon(CommandIcon("print"));
    MakeAction(cmd::kPrintPreview, QStringLiteral("打印预览(&V)"))
        ->setIcon(CommandIcon("print-preview"));
    MakeAction(cmd::kPrintSetup, QStringLiteral("打印设置(&R)..."))
        ->setIcon(CommandIcon("print-setup"));
    MakeAction(cmd::kExportPdf, QStringLiteral("导出PDF(&E)..."));
    MakeAction(cmd::kExportCsv, QStringLiteral("导出CSV(&C)..."));
    MakeAction(cmd::kImportCsv, QStringLiteral("导入CSV(&I)..."));
    MakeAction(cmd::kExportGis, QStringLiteral("导出到GIS(&G)..."));
    MakeAction(cmd::kFrequencyPlot, QStringLiteral("频率分布图(&F)"));
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        MakeAction(cmd::kRecentFile1 + i, QString())->setVisible(false);
    }
    MakeAction(cmd::kExit, QStringLiteral("退出(&X)"));
    MakeAction(cmd::kUndo, QStringLiteral("撤销(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    MakeAction(cmd::kRedo, QStringLiteral("重做(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    MakeAction(cmd::kCriteria, QStringLiteral("判定标准..."));
    MakeAction(cmd::kEditPoint, QStringLiteral("编辑测点(&E)"));
    MakeAction(cmd::kAddPoint, QStringLiteral("添加测点(&A)"));
    MakeAction(cmd::kDeletePoint, QStringLiteral("删除测点(&R)"));
    MakeAction(cmd::kToolBar, QStringLiteral("工具栏(&T)"))->setCheckable(true);
    MakeAction(cmd::kStatusBar, QStringLiteral("状态栏(&S)"))->setCheckable(true);
    QAction* zoneList = MakeAction(cmd::kZoneList, QStringLiteral("测区列表(&W)"));
    zoneList->setCheckable(true);
    zoneList->setIcon(CommandIcon("zone-list"));
    MakeAction(cmd::kMemberInfo, QStringLiteral("构件信息(&C)"));
    MakeAction(cmd::kDisplayItems, QStringLiteral("显示项(&D)"));
    MakeAction(cmd::kDataTransfer, QStringLiteral("数据传输(&D)"))
        ->setIcon(CommandIcon("data-transfer"));
    MakeAction(cmd::kSaveBitmap, QStringLiteral("保存位图(&B)"))
        ->setIcon(CommandIcon("save-bitmap"));
    MakeAction(cmd::kHelpTopics, QStringLiteral("帮助主题(&H)"));
    MakeAction(cmd::kAbout, QStringLiteral("关于本软件(&A)..."))->setIcon(CommandIcon("about"));
    // Reached by its shortcut only.
    addAction(
        MakeAction(cmd::kFileNew, QStringLiteral("新建"), QKeySequence(Qt::CTRL | Qt::Key_N)));

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    for (int id : {cmd::kOpen, cmd::kSave, cmd::kSaveAs, cmd::kSelectSave}) {
        file->addAction(FindAction(id));
    }
    file->addSeparator();
    file->addAction(FindAction(cmd::kWordReport));
    file->addAction(FindAction(cmd::kExcelReport));
    file->addSeparator();
    for (int id : {cmd::kExportCsv, cmd::kImportCsv, cmd::kExportGis}) {
        file->addAction(FindAction(id));
    }
    file->addSeparator();
    for (int id : {cmd::kPrint, cmd::kPrintPreview, cmd::kPrintSetup, cmd::kExportPdf}) {
        file->addAction(FindAction(id));
    }
    file->addSeparator();
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        file->addAction(FindAction(cmd::kRecentFile1 + i));
    }
    file->addSeparator();
    file->addAction(FindAction(cmd::kExit));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    edit->addAction(FindAction(cmd::kUndo));
    edit->addAction(FindAction(cmd::kRedo));
    edit->addSeparator();
    for (int id : {cmd::kEditPoint, cmd::kAddPoint, cmd::kDeletePoint}) {
        edit->addAction(FindAction(id));
    }
    QMenu* view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    for (int id : {cmd::kToolBar, cmd::kStatusBar, cmd::kZoneList, cmd::kMemberInfo,
                   cmd::kDisplayItems, cmd::kFrequencyPlot}) {
        view->addAction(FindAction(id));
    }
    QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    tools->addAction(FindAction(cmd::kDataTransfer));
    tools->addAction(FindAction(cmd::kSaveBitmap));
    tools->addAction(FindAction(cmd::kCriteria));
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(FindAction(cmd::kHelpTopics));
    help->addAction(FindAction(cmd::kAbout));
    for (QMenu* menu : {file, edit, view, tools, help}) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }
}

void CMainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("工具栏"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar_->setIconSize(QSize(16, 16));
    for (int id : {cmd::kOpen, cmd::kSave, cmd::kWordReport, cmd::kExcelReport, cmd::kSaveBitmap, 0,
                   cmd::kPrintSetup, cmd::kPrintPreview, cmd::kPrint, 0, cmd::kZoneList, 0,
                   cmd::kDataTransfer, 0}) {
        if (id == 0) {
            toolBar_->addSeparator();
        } else {
            toolBar_->addAction(FindAction(id));
        }
    }
    const QFont font = ToolBarFont();
    auto addLabel = [&](const QString& text) {
        auto* label = new QLabel(text, toolBar_);
        label->setFont(font);
        label->setMinimumWidth(55);
        toolBar_->addWidget(label);
    };
    auto addBox = [&](int which) {
        auto* box = new GbkLineEdit(GbkLineEdit::kNameFieldBytes, toolBar_);
        box->setFont(font);
        box->setFixedWidth(100);
        box->setFrame(true);
        connect(box, &QLineEdit::editingFinished, this, [this, box, which] {
            committingBox_ = true;
            doc_.SetMemberBoxText(which, box->text());
            committingBox_ = false;
        });
        toolBar_->addWidget(box);
        return box;
    };
    addLabel(QStringLiteral("       构件名称"));
    memberName_ = addBox(0);
    memberName_->setObjectName(QStringLiteral("memberNameBox"));
    addLabel(QStringLiteral("       构件描述"));
    memberDesc_ = addBox(1);
    memberDesc_->setObjectName(QStringLiteral("memberDescBox"));
    toolBar_->addSeparator();
    toolBar_->addAction(FindAction(cmd::kAbout));
}

void CMainFrame::BuildStatusBar() {
    // A normal widget of the status bar: a temporary message (a menu item's
    // hint) covers it, and it shows again when the message goes.
    message_ = new QLabel(QStringLiteral("就绪"), this);
    message_->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(message_, 1);
    maker_ = new QLabel(AppTexts::MakerName(), this);
    maker_->setFixedWidth(200);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(false);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(maker_);
}

void CMainFrame::SetCommandHandler(int id, CommandHandler handler, EnableRule rule) {
    handlers_.insert(id, Command{std::move(handler), rule});
    UpdateCommandUi();
}

void CMainFrame::SetBuiltInHandlers() {
    SetCommandHandler(
        cmd::kOpen, [this] { doc_.OnFileOpen(); }, EnableRule::Always);
    SetCommandHandler(
        cmd::kFileNew, [this] { doc_.OnFileNew(); }, EnableRule::Always);
    SetCommandHandler(
        cmd::kSave, [this] { doc_.OnFileSave(); }, EnableRule::HasZonesNotBusy);
    SetCommandHandler(
        cmd::kSaveAs, [this] { doc_.OnFileSaveAs(); }, EnableRule::HasZonesNotBusy);
    SetCommandHandler(
        cmd::kSelectSave, [this] { doc_.OnSelectSave(); }, EnableRule::HasZonesNotBusy);
    SetCommandHandler(
        cmd::kExit,
        [this] {
            if (!doc_.busy()) {
                close();
            }
        },
        EnableRule::Always);
    SetCommandHandler(
        cmd::kMemberInfo, [this] { doc_.OnMemberInfo(); }, EnableRule::HasZones);
    SetCommandHandler(
        cmd::kCriteria, [this] { doc_.OnCriteria(); }, EnableRule::HasZones);
    SetCommandHandler(
        cmd::kUndo, [this] { doc_.OnUndo(); }, EnableRule::CanUndo);
    SetCommandHandler(
        cmd::kRedo, [this] { doc_.OnRedo(); }, EnableRule::CanRedo);
    SetCommandHandler(
        cmd::kAddPoint, [this] { doc_.OnAddPoint(); }, EnableRule::CurrentZone);
    SetCommandHandler(
        cmd::kEditPoint, [this] { doc_.OnEditPoint(); }, EnableRule::SelectedPoint);
    SetCommandHandler(
        cmd::kDeletePoint, [this] { doc_.OnDeletePoint(); }, EnableRule::SelectedPoint);
    SetCommandHandler(
        cmd::kSaveBitmap, [this] { doc_.OnSaveBitmap(); }, EnableRule::HasZonesNotBusy);
    SetCommandHandler(
        cmd::kZoneList, [this] { dock_->setVisible(!dock_->isVisible()); }, EnableRule::Always);
    SetCommandHandler(
        cmd::kToolBar, [this] { toolBar_->setVisible(!toolBar_->isVisible()); },
        EnableRule::Always);
    SetCommandHandler(
        cmd::kStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        EnableRule::Always);
    SetCommandHandler(
        cmd::kAbout,
        [this] {
            CAboutDlg about(this);
            about.exec();
        },
        EnableRule::Always);
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        SetCommandHandler(
            cmd::kRecentFile1 + i,
            [this, i] {
                if (i < recent_.size()) {
                    doc_.OpenDocumentFile(recent_.at(i));
                }
            },
            EnableRule::Always);
    }
}

bool CMainFrame::ExecuteCommand(int id) {
    QAction* action = FindAction(id);
    UpdateCommandUi();
    if (!action || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}

void CMainFrame::OnCommand(int id) {
    // The handler may replace itself; it runs from a copy.
    const CommandHandler handler = handlers_.value(id).handler;
    if (!handler || !CommitPendingInput()) {
        return;
    }
    handler();
    UpdateCommandUi();
}

bool CMainFrame::CommitPendingInput() {
    if (!doc_.CommitPendingEdits()) {
        return false;
    }
    doc_.RequestCommitTicks();
    return true;
}

bool CMainFrame::CommitFieldEdits() {
    const corvane::MemberInfo& member = doc_.project().header.member;
    const QString typed[2] = {memberName_->text(), memberDesc_->text()};
    const QString stored[2] = {QString::fromStdString(member.memberName.Utf8()),
                               QString::fromStdString(member.memberDesc.Utf8())};
    for (int which = 0; which < 2; ++which) {
        if (typed[which] != stored[which]) {
            committingBox_ = true;
            doc_.SetMemberBoxText(which, typed[which]);
            committingBox_ = false;
        }
    }
    return workSpace_->parametersPanel()->CommitEdits();
}

bool CMainFrame::IsEnabled(EnableRule rule) const {
    switch (rule) {
        case EnableRule::Always:
            return true;
        case EnableRule::HasZones:
            return doc_.HasZones();
        case EnableRule::HasZonesNotBusy:
            return doc_.CanStore();
        case EnableRule::CurrentZone:
            return doc_.CanAddPoint();
        case EnableRule::SelectedPoint:
            return doc_.CanEditOrDeletePoint();
        case EnableRule::CanUndo:
            return doc_.CanUndo();
        case EnableRule::CanRedo:
            return doc_.CanRedo();
    }
    return false;
}

void CMainFrame::UpdateCommandUi() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const auto command = handlers_.constFind(it.key());
        it.value()->setEnabled(command != handlers_.cend() && IsEnabled(command->rule));
    }
    FindAction(cmd::kZoneList)->setChecked(!dock_->isHidden());
    FindAction(cmd::kToolBar)->setChecked(toolBar_ && !toolBar_->isHidden());
    FindAction(cmd::kStatusBar)->setChecked(!statusBar()->isHidden());
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(doc_.Title() + QStringLiteral("[*] - ") + AppTexts::AppTitle());
    setWindowModified(doc_.IsModified());
}

void CMainFrame::RefreshMemberBoxes() {
    const corvane::MemberInfo& member = doc_.project().header.member;
    const QString stored[2] = {QString::fromStdString(member.memberName.Utf8()),
                               QString::fromStdString(member.memberDesc.Utf8())};
    QLineEdit* boxes[2] = {memberName_, memberDesc_};
    for (int which = 0; which < 2; ++which) {
        QLineEdit* box = boxes[which];
        // An update from elsewhere (a computation ending) does not take away
        // what the user is typing; it reaches the document when the box is left.
        if (box->hasFocus() && !committingBox_ && box->text() != stored[which]) {
            continue;
        }
        box->setText(stored[which]);
        // A text longer than the box shows its beginning, not its end.
        if (!box->hasFocus()) {
            box->setCursorPosition(0);
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // An edit still being typed in, or ticks not yet committed, belong to
    // the project the save-changes question is about.
    if (!CommitPendingInput() || !doc_.CanCloseFrame()) {
        event->ignore();
        return;
    }
    SaveRecentFiles();
    event->accept();
}

void CMainFrame::LoadRecentFiles() {
    QSettings settings;
    settings.beginGroup(kRecentGroup);
    recent_.clear();
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i + 1)).toString();
        if (!path.isEmpty()) {
            recent_.append(path);
        }
    }
    UpdateRecentMenu();
}

void CMainFrame::SaveRecentFiles() const {
    QSettings settings;
    settings.beginGroup(kRecentGroup);
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        const QString key = QStringLiteral("File%1").arg(i + 1);
        if (i < recent_.size()) {
            settings.setValue(key, recent_.at(i));
        } else {
            settings.remove(key);
        }
    }
}

void CMainFrame::AddRecentFile(const QString& path) {
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > cmd::kRecentFileCount) {
        recent_.removeLast();
    }
    SaveRecentFiles();
    UpdateRecentMenu();
}

void CMainFrame::RemoveRecentFile(const QString& path) {
    if (recent_.removeAll(path) > 0) {
        SaveRecentFiles();
        UpdateRecentMenu();
    }
}

void CMainFrame::UpdateRecentMenu() {
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        QAction* action = FindAction(cmd::kRecentFile1 + i);
        if (i < recent_.size()) {
            action->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(recent_.at(i)).fileName()));
            action->setToolTip(recent_.at(i));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}
