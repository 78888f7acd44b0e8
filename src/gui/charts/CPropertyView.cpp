#include "charts/CPropertyView.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include "charts/CPropertyViewPage.h"

namespace {
constexpr int kTabControlId = 29029;
}

CPropertyView::CPropertyView(QWidget* parent) : QWidget(parent) {
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tab%1").arg(kTabControlId));
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    // Stretched pages fill the view, but never below their natural size:
    // then the view scrolls. Unstretched pages keep their natural size.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    pageArea_ = new QWidget;
    auto* pageLayout = new QGridLayout(pageArea_);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    scroll_->setWidget(pageArea_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);
    connect(tabs_, &QTabBar::currentChanged, this, &CPropertyView::OnTabChanged);
    // Like a frame's message pre-translation: the page switching keys work
    // wherever the focus is inside the view.
    qApp->installEventFilter(this);
}

CPropertyView::~CPropertyView() = default;

int CPropertyView::GetPageCount() const {
    return tabs_->count();
}

CPropertyViewPage* CPropertyView::GetPage(int index) const {
    if (index < 0 || index >= tabs_->count()) {
        return nullptr;
    }
    return qobject_cast<CPropertyViewPage*>(tabs_->tabData(index).value<QObject*>());
}

int CPropertyView::GetPageIndex(const CPropertyViewPage* page) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (GetPage(i) == page) {
            return i;
        }
    }
    return -1;
}

bool CPropertyView::AddPage(CPropertyViewPage* page, const QString& title, int image) {
    if (!page) {
        return false;
    }
    if (page->ownerView_) {
        qDebug("View Page already created");
        return false;
    }
    page->ownerView_ = this;
    page->modified_ = false;
    if (!page->naturalSize_.isValid()) {
        page->naturalSize_ = page->sizeHint().expandedTo(page->minimumSizeHint());
    }
    page->setParent(pageArea_);
    page->hide();
    page->OnCreatePage();
    static_cast<QGridLayout*>(pageArea_->layout())->addWidget(page, 0, 0);
    settingTab_ = true;
    const int index = tabs_->addTab(title.isEmpty() ? page->windowTitle() : title);
    tabs_->setTabData(index, QVariant::fromValue(static_cast<QObject*>(page)));
    if (image >= 0 && image < images_.size()) {
        tabs_->setTabIcon(index, images_.at(image));
    }
    if (activeIndex_ >= 0) {
        tabs_->setCurrentIndex(activeIndex_);
        settingTab_ = false;
        return true;
    }
    tabs_->setCurrentIndex(0);
    settingTab_ = false;
    activeIndex_ = 0;
    CPropertyViewPage* first = GetPage(0);
    first->skipFirstExchange_ = true;
    first->OnSetActive();
    ShowPage(first, true);
    OnActivePageChanged();
    return true;
}

bool CPropertyView::RemovePage(CPropertyViewPage* page) {
    return RemovePage(GetPageIndex(page));
}

bool CPropertyView::RemovePage(int index) {
    CPropertyViewPage* page = GetPage(index);
    if (!page) {
        return false;
    }
    const bool wasActive = index == activeIndex_;
    if (wasActive) {
        // The page is going away: its refusal to be left does not stop that.
        page->OnKillActive();
    }
    ShowPage(page, false);
    page->OnDestroyPage();
    pageArea_->layout()->removeWidget(page);
    page->setParent(nullptr);
    page->ownerView_ = nullptr;
    settingTab_ = true;
    tabs_->removeTab(index);
    settingTab_ = false;
    if (wasActive) {
        activeIndex_ = -1;
        if (tabs_->count() > 0) {
            const int next = index == 0 ? tabs_->count() - 1 : index - 1;
            SetActivePage(next);
        } else {
            LayOutPage(nullptr);
            OnActivePageChanged();
        }
    } else {
        if (index < activeIndex_) {
            --activeIndex_;
        }
        settingTab_ = true;
        tabs_->setCurrentIndex(activeIndex_);
        settingTab_ = false;
    }
    return true;
}

bool CPropertyView::SetActivePage(int index) {
    CPropertyViewPage* next = GetPage(index);
    if (!next || index == activeIndex_) {
        return false;
    }
    CPropertyViewPage* old = GetPage(activeIndex_);
    if (old && !old->OnKillActive()) {
        return false;
    }
    if (!next->OnSetActive()) {
        return false;
    }
    if (old) {
        ShowPage(old, false);
    }
    ShowPage(next, true);
    settingTab_ = true;
    tabs_->setCurrentIndex(index);
    settingTab_ = false;
    activeIndex_ = index;
    OnActivePageChanged();
    return true;
}

void CPropertyView::OnTabChanged(int index) {
    if (settingTab_ || index == activeIndex_) {
        return;
    }
    if (!SetActivePage(index)) {
        // The shown page refused to be left, or the new one to be shown.
        settingTab_ = true;
        tabs_->setCurrentIndex(activeIndex_);
        settingTab_ = false;
    }
}

void CPropertyView::SetPageTitle(int index, const QString& title) {
    if (index >= 0 && index < tabs_->count()) {
        tabs_->setTabText(index, title);
    }
}

void CPropertyView::SetStretchPages(bool stretch) {
    if (stretch == stretchPages_) {
        return;
    }
    stretchPages_ = stretch;
    LayOutPage(GetActivePage());
}

void CPropertyView::LayOutPage(CPropertyViewPage* page) {
    scroll_->setWidgetResizable(stretchPages_);
    if (!page) {
        pageArea_->setMinimumSize(0, 0);
        return;
    }
    const QSize natural = page->naturalSize_ + QSize(4, 4);
    if (stretchPages_) {
        pageArea_->setMinimumSize(natural);
        pageArea_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        pageArea_->setFixedSize(natural);
    }
}

void CPropertyView::ShowPage(CPropertyViewPage* page, bool show) {
    page->setVisible(show);
    page->setEnabled(show);
    if (show) {
        LayOutPage(page);
    }
    if (show && isVisible()) {
        page->setFocus();
    }
}

void CPropertyView::OnInitialUpdate() {
    for (int i = 0; i < GetPageCount(); ++i) {
        GetPage(i)->OnInitialUpdate();
    }
}

void CPropertyView::OnUpdate(QObject* sender, int hint) {
    for (int i = 0; i < GetPageCount(); ++i) {
        GetPage(i)->OnUpdate(sender, hint);
    }
}

void CPropertyView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (CPropertyViewPage* page = GetActivePage()) {
        page->setFocus();
    }
}

bool CPropertyView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return QWidget::eventFilter(watched, event);
    }
    auto* target = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const int count = GetPageCount();
    if (!(key->modifiers() & Qt::ControlModifier) || count == 0 ||
        (target != this && !isAncestorOf(target))) {
        return QWidget::eventFilter(watched, event);
    }
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    int step = 0;
    switch (key->key()) {
        case Qt::Key_Tab:
            step = shift ? -1 : 1;
            break;
        case Qt::Key_Backtab:
            step = -1;
            break;
        case Qt::Key_PageDown:
            step = 1;
            break;
        case Qt::Key_PageUp:
            step = -1;
            break;
        default:
            return QWidget::eventFilter(watched, event);
    }
    const int from = activeIndex_ < 0 ? 0 : activeIndex_;
    SetActivePage((from + step + count) % count);
    return true;
}
