#include "workspace/DlgPrmter.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "controls/GbkLineEdit.h"
#include "controls/IntegerField.h"
#include "document/CCorvaneDoc.h"

namespace {

enum EditIndex { kName, kDesc, kSpacingX, kSpacingY, kTemperature };

}  // namespace

DlgPrmter::DlgPrmter(CCorvaneDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    name_ = new GbkLineEdit(GbkLineEdit::kNameFieldBytes, this);
    desc_ = new GbkLineEdit(GbkLineEdit::kNameFieldBytes, this);
    testType_ = new QComboBox(this);
    testType_->addItem(QStringLiteral("电位测试"));
    testType_->addItem(QStringLiteral("梯度测试"));
    spacingX_ = new QLineEdit(this);
    spacingY_ = new QLineEdit(this);
    temperature_ = new QLineEdit(this);
    edits_ = {name_, desc_, spacingX_, spacingY_, temperature_};

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("测区编号："), this), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("测试类型："), this), 1, 0);
    grid->addWidget(testType_, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("测点间距：X="), this), 2, 0);
    grid->addWidget(spacingX_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y="), this), 2, 2);
    grid->addWidget(spacingY_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("cm"), this), 2, 4);
    grid->addWidget(new QLabel(QStringLiteral("环境温度："), this), 3, 0);
    grid->addWidget(temperature_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("℃"), this), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("测区描述："), this), 4, 0);
    grid->addWidget(desc_, 4, 1, 1, 4);
    grid->setRowStretch(5, 1);

    for (QLineEdit* edit : edits_) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this] { ApplyToCurrentZone(0); });
    }
    connect(testType_, &QComboBox::activated, this,
            [this](int) { ApplyToCurrentZone(kTestTypeBoxTrigger); });
    Load(false);
}

DlgPrmter::~DlgPrmter() {
    // An edit losing the focus while the window goes is no apply.
    for (QLineEdit* edit : edits_) {
        edit->removeEventFilter(this);
    }
}

bool DlgPrmter::Changed(int edit) const {
    return edits_[static_cast<std::size_t>(edit)]->text() != shown_[static_cast<std::size_t>(edit)];
}

void DlgPrmter::LoadFromCurrentZone() {
    Load(!applying_);
}

void DlgPrmter::Load(bool keepTyping) {
    const corvane::ZoneRecord* zone = doc_.project().ResolveZone(-1);
    const bool sameZone =
        zone && shownSerial_ == doc_.projectSerial() && shownZone_ == doc_.currentZone();
    std::array<QString, kEdits> stored;
    if (zone) {
        stored = {QString::fromStdString(zone->zoneName.Utf8()),
                  QString::fromStdString(zone->zoneDesc.Utf8()), QString::number(zone->spacingX),
                  QString::number(zone->spacingY), QString::number(zone->temperature)};
    }
    for (int i = 0; i < kEdits; ++i) {
        QLineEdit* edit = edits_[static_cast<std::size_t>(i)];
        const bool typing = edit->hasFocus() && Changed(i);
        shown_[static_cast<std::size_t>(i)] = stored[static_cast<std::size_t>(i)];
        if (!(keepTyping && sameZone && typing)) {
            edit->setText(stored[static_cast<std::size_t>(i)]);
        }
    }
    testType_->setCurrentIndex(zone ? (zone->IsPotentialTest() ? 0 : 1) : -1);
    shownSerial_ = doc_.projectSerial();
    shownZone_ = zone ? doc_.currentZone() : -1;
    if (!sameZone) {
        refused_ = nullptr;
    }
    setEnabled(zone != nullptr);
}

bool DlgPrmter::ApplyToCurrentZone(int trigger) {
    const corvane::ZoneRecord* zone = doc_.project().ResolveZone(-1);
    if (applying_ || !zone) {
        // Re-entered from the refusal's message, or nothing to apply to.
        return !applying_;
    }
    const bool fromBox = trigger == kTestTypeBoxTrigger;
    bool changed = fromBox;
    for (int i = 0; i < kEdits; ++i) {
        changed = changed || Changed(i);
    }
    if (!changed) {
        return true;
    }
    applying_ = true;
    if (doc_.busy()) {
        // Nothing changes while a computation runs; the panel shows the zone.
        Load(false);
        applying_ = false;
        return true;
    }
    corvane::ZoneParameters values = corvane::ZoneParametersOf(*zone);
    struct Numeric {
        int edit;
        int low;
        int high;
        int* value;
    };
    const Numeric numeric[] = {
        {kSpacingX, corvane::kSpacingXMin, corvane::kSpacingMax, &values.spacingX},
        {kSpacingY, corvane::kSpacingYMin, corvane::kSpacingMax, &values.spacingY},
        {kTemperature, corvane::kTemperatureMin, corvane::kTemperatureMax, &values.temperature},
    };
    // Only what the user changed is checked: a value out of range that came
    // with the file stays until the user changes it.
    for (const Numeric& n : numeric) {
        QLineEdit* edit = edits_[static_cast<std::size_t>(n.edit)];
        QString problem;
        if (Changed(n.edit) &&
            !ParseIntegerInRange(edit->text(), n.low, n.high, *n.value, &problem)) {
            testType_->setCurrentIndex(zone->IsPotentialTest() ? 0 : 1);
            RefuseEntry(edit, problem);
            applying_ = false;
            return false;
        }
    }
    if (Changed(kName)) {
        values.zoneName = name_->text().toStdString();
    }
    if (Changed(kDesc)) {
        values.zoneDesc = desc_->text().toStdString();
    }
    values.testType =
        testType_->currentIndex() == 0 ? corvane::kPotentialTest : corvane::kGradientTest;
    refused_ = nullptr;
    doc_.ApplyZoneParameters(values, fromBox);
    // Also when nothing differed ("020" for 20): the panel shows the zone.
    Load(false);
    applying_ = false;
    return true;
}

void DlgPrmter::RefuseEntry(QLineEdit* edit, const QString& problem) {
    if (refused_ != edit || refusedText_ != edit->text()) {
        doc_.prompts().Message(problem, CorvanePrompts::Icon::Warning);
        refused_ = edit;
        refusedText_ = edit->text();
        // The same refusal within this user action (the focus leaving the
        // entry, then the click that moved it) is silent; the next action
        // that meets it is told again.
        QTimer::singleShot(0, this, [this] { refused_ = nullptr; });
    }
    edit->setFocus();
    edit->selectAll();
}

void DlgPrmter::RestoreStoredValues() {
    refused_ = nullptr;
    Load(false);
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) {
        edit->selectAll();
    }
}

bool DlgPrmter::eventFilter(QObject* watched, QEvent* event) {
    if (std::find(edits_.begin(), edits_.end(), watched) == edits_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        // Another window coming up (a message, a menu) is no end of the entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            ApplyToCurrentZone(0);
        }
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        RestoreStoredValues();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
