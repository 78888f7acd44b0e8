#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class CPropertyView;

// A page of a CPropertyView. The page object may outlive its place in the
// view: removing it takes it out of the view, adding it again puts it back.
class CPropertyViewPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyViewPage(const QString& caption = QString(), QWidget* parent = nullptr);

    CPropertyView* GetOwnerView() const { return ownerView_; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true);

    // Activation exchange with the view. OnSetActive loads the controls from
    // the page's data unless the first activation is to skip that;
    // OnKillActive saves them and may refuse (invalid input).
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual void OnOK();

    // Document updates forwarded by the view.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(QObject* sender, int hint);

    // How often the controls were loaded from the data (for the exchange rules).
    int loadCount() const { return loadCount_; }

protected:
    // The page's window joins the view (AddPage) and leaves it (RemovePage):
    // a page that holds children made afresh each time makes them here.
    virtual void OnCreatePage() {}
    virtual void OnDestroyPage() {}

    // Data exchange: `save` true copies the controls into the data and
    // returns false when they do not validate; false loads the controls.
    virtual bool UpdateData(bool save);
    virtual void OnApply() {}

private:
    friend class CPropertyView;
    CPropertyView* ownerView_ = nullptr;
    bool modified_ = false;
    bool skipFirstExchange_ = false;
    int loadCount_ = 0;
    QSize naturalSize_;  // the page's size as first made
};
