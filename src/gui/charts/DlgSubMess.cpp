#include "charts/DlgSubMess.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "document/CorvanePrompts.h"

using corvane::DisplayItem;

namespace {

// The bar as laid out for its design size; the chart frame makes it as
// wide as the chart and 55 pixels high.
constexpr QSize kDesign(800, 55);

QLabel* Label(const char* text, int id, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::number(id));
    return l;
}

QLineEdit* Edit(int id, QWidget* parent, bool readOnly = true) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    e->setReadOnly(readOnly);
    return e;
}

QFrame* Separator(int id, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::number(id));
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

DlgSubMess::DlgSubMess(CorvanePrompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts), layout_(kDesign) {
    cursorX_ = Edit(1025, this);
    cursorY_ = Edit(1026, this);
    value_ = Edit(1017, this, false);
    markerX_ = Edit(1023, this);
    markerY_ = Edit(1024, this);
    judgement_ = Edit(1027, this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("1018"));
    slider_->setRange(1, 10);
    slider_->setTickInterval(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setPageStep(1);
    slider_->setValue(1);

    // Cursor group, then the static marker, then the display ratio; the
    // shares say how each edge follows a change of the bar's width.
    layout_.Add(Label("游标", 1035, this), {4, 4, 28, 16}, 0, 0);
    layout_.Add(Separator(1036, this), {32, 2, 4, 50}, 0, 0);
    layout_.Add(Label("X=", 1037, this), {38, 4, 20, 18}, 0, 0);
    layout_.Add(cursorX_, {58, 3, 82, 20}, 0, 20);
    layout_.Add(Label("Y=", 1038, this), {38, 30, 20, 18}, 0, 0);
    layout_.Add(cursorY_, {58, 29, 82, 20}, 0, 20);
    layout_.Add(Separator(1028, this), {152, 2, 4, 50}, 20, 20);
    layout_.Add(Label("静标", 1029, this), {160, 4, 30, 16}, 20, 20);
    layout_.Add(Separator(1030, this), {192, 2, 4, 50}, 20, 20);
    layout_.Add(Label("电位值：", 1031, this), {200, 5, 56, 18}, 20, 20);
    layout_.Add(value_, {256, 3, 84, 20}, 20, 40);
    layout_.Add(Label("X=", 1032, this), {346, 5, 20, 18}, 40, 40);
    layout_.Add(markerX_, {366, 3, 84, 20}, 40, 60);
    layout_.Add(Label("Y=", 1033, this), {456, 5, 20, 18}, 60, 60);
    layout_.Add(markerY_, {476, 3, 84, 20}, 60, 80);
    layout_.Add(judgement_, {200, 29, 360, 20}, 20, 80);
    layout_.Add(Separator(1034, this), {566, 2, 4, 50}, 80, 80);
    layout_.Add(slider_, {574, 22, 222, 28}, 80, 100);
    layout_.Add(Label("显示比例", 1019, this), {650, 3, 60, 16}, 90, 90);

    connect(slider_, &QSlider::valueChanged, this, [this] {
        if (!slider_->isSliderDown() || !corvane::HasRaster(mode_)) {
            OnSliderMoved();
        }
    });
    connect(slider_, &QSlider::sliderReleased, this, &DlgSubMess::OnSliderMoved);
    connect(value_, &QLineEdit::editingFinished, this, &DlgSubMess::OnValueFinished);
}

void DlgSubMess::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layout_.Apply(size());
}

void DlgSubMess::SetMode(DisplayItem mode) {
    mode_ = mode;
    value_->setReadOnly(!corvane::SelectsPoints(mode));
}

void DlgSubMess::Refresh(const corvane::Readouts& r, int ratio) {
    refreshing_ = true;
    cursorX_->setText(QString::fromStdString(corvane::CentimetreText(r.cursorX)));
    cursorY_->setText(QString::fromStdString(corvane::CentimetreText(r.cursorY)));
    markerX_->setText(QString::fromStdString(corvane::CentimetreText(r.markerX)));
    markerY_->setText(QString::fromStdString(corvane::CentimetreText(r.markerY)));
    const bool marked = r.markerX >= 0 && r.markerY >= 0;
    judgement_->setText(marked ? QString::fromStdString(r.text) : QString());
    if (!value_->hasFocus()) {
        value_->setText(QString::number(r.value));
    }
    slider_->setValue(ratio);
    reported_ = slider_->value();
    refreshing_ = false;
}

void DlgSubMess::OnSliderMoved() {
    if (refreshing_ || slider_->value() == reported_) {
        return;
    }
    reported_ = slider_->value();
    emit RatioChanged(reported_);
}

void DlgSubMess::OnValueFinished() {
    if (value_->isReadOnly()) {
        return;
    }
    bool ok = false;
    const int v = value_->text().trimmed().toInt(&ok);
    if (!ok) {
        prompts_.Message(QStringLiteral("请输入一个整数。"), CorvanePrompts::Icon::Warning);
        return;
    }
    emit ValueEdited(v);
}
