#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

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

    QTabBar* tabs_;
    QWidget* pageArea_;
    QList<QIcon> images_;
    int activeIndex_ = -1;
    bool settingTab_ = false;
};
