#include "charts/CPropertyViewPage.h"

#include <QDebug>

#include "charts/CPropertyView.h"

CPropertyViewPage::CPropertyViewPage(const QString& caption, QWidget* parent) : QWidget(parent) {
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
    }
}

void CPropertyViewPage::SetModified(bool modified) {
    if (ownerView_) {
        ownerView_->OnPageModified(this, modified);
    }
    modified_ = modified;
}

bool CPropertyViewPage::UpdateData(bool save) {
    if (!save) {
        ++loadCount_;
    }
    return true;
}

bool CPropertyViewPage::OnSetActive() {
    if (skipFirstExchange_) {
        skipFirstExchange_ = false;
    } else {
        UpdateData(false);
    }
    return true;
}

bool CPropertyViewPage::OnKillActive() {
    const bool ok = UpdateData(true);
    if (!ok) {
        qDebug("UpdateData failed during page deactivation");
    }
    return ok;
}

void CPropertyViewPage::OnOK() {
    if (UpdateData(true)) {
        OnApply();
    }
}

void CPropertyViewPage::OnInitialUpdate() {
    UpdateData(false);
    OnUpdate(nullptr, 0);
}

void CPropertyViewPage::OnUpdate(QObject*, int) {}
