#pragma once

#include <QIcon>
#include <QList>
#include <QTabBar>
#include <QWidget>

class QScrollArea;
class QTabBar;
class CPropertyViewPage;

// A view that shows pages in tabs, one page at a time. A page is asked
// before it is left (OnKillActive may refuse) and before it is shown
// (OnSetActive). Ctrl+Tab / Ctrl+PageDown go to the next page,
// Ctrl+Shift+Tab / Ctrl+PageUp to the previous one, both wrapping.
class CPropertyView : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyView(QWidget* parent = nullptr);
    ~CPropertyView() override;

    bool AddPage(CPropertyViewPage* page, const QString& title = QString(), int image = -1);
    bool RemovePage(int index);
    bool RemovePage(CPropertyViewPage* page);
    int GetPageCount() const;
    CPropertyViewPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyViewPage* page) const;
    int GetActiveIndex() const { return activeIndex_; }
    CPropertyViewPage* GetActivePage() const { return GetPage(activeIndex_); }
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyViewPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetPageTitle(int index, const QString& title);
    // The tab images that AddPage's image index picks from.
    void SetImageList(const QList<QIcon>& images) { images_ = images; }

    // Pages are stretched to the view (the default); without stretching
    // the view scrolls over each page's natural size.
    void SetStretchPages(bool stretch);
    bool stretchPages() const { return stretchPages_; }
    int GetRowCount() const { return tabs_->count() > 0 ? 1 : 0; }

    QTabBar* tabBar() const { return tabs_; }

    // Forwards the document's updates to every page in tab order.
    void OnInitialUpdate();
    void OnUpdate(QObject* sender, int hint);

    // Called by a page's SetModified.
    virtual void OnPageModified(CPropertyViewPage*, bool) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The active page changed (for views that track what is on display).
    virtual void OnActivePageChanged() {}

private:
    void OnTabChanged(int index);
    void ShowPage(CPropertyViewPage* page, bool show);
    // Sizes the page area for `page` (null: no page shown).
    void LayOutPage(CPropertyViewPage* page);

    QTabBar* tabs_;
    QScrollArea* scroll_;
    QWidget* pageArea_;
    bool stretchPages_ = true;
    QList<QIcon> images_;
    int activeIndex_ = -1;
    bool settingTab_ = false;
};
