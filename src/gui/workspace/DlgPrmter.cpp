#include "workspace/DlgPrmter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/IntegerField.h"
#include "document/CCorvaneDoc.h"

DlgPrmter::DlgPrmter(CCorvaneDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    name_ = new QLineEdit(this);
    desc_ = new QLineEdit(this);
    name_->setMaxLength(32);
    desc_->setMaxLength(32);
    testType_ = new QComboBox(this);
    testType_->addItem(QStringLiteral("电位测试"));
    testType_->addItem(QStringLiteral("梯度测试"));
    spacingX_ = new QLineEdit(this);
    spacingY_ = new QLineEdit(this);
    temperature_ = new QLineEdit(this);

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

    for (QLineEdit* edit : {name_, desc_, spacingX_, spacingY_, temperature_}) {
        connect(edit, &QLineEdit::editingFinished, this, [this] { ApplyToCurrentZone(0); });
    }
    connect(testType_, &QComboBox::activated, this,
            [this](int) { ApplyToCurrentZone(kTestTypeBoxTrigger); });
}

DlgPrmter::~DlgPrmter() {
    // An edit losing the focus while the window goes is no apply.
    for (QLineEdit* edit : {name_, desc_, spacingX_, spacingY_, temperature_}) {
        disconnect(edit, nullptr, this, nullptr);
    }
}

void DlgPrmter::LoadFromCurrentZone() {
    const corvane::ZoneRecord* zone = doc_.project().ResolveZone(-1);
    if (!zone) {
        return;
    }
    name_->setText(QString::fromStdString(zone->zoneName.Utf8()));
    desc_->setText(QString::fromStdString(zone->zoneDesc.Utf8()));
    spacingX_->setText(QString::number(zone->spacingX));
    spacingY_->setText(QString::number(zone->spacingY));
    temperature_->setText(QString::number(zone->temperature));
    testType_->setCurrentIndex(zone->IsPotentialTest() ? 0 : 1);
}

void DlgPrmter::ApplyToCurrentZone(int trigger) {
    // The validation message takes the focus, which ends the editing again;
    // one apply at a time.
    if (applying_ || doc_.busy() || !doc_.project().ResolveZone(-1)) {
        return;
    }
    applying_ = true;
    corvane::ZoneParameters values;
    CorvanePrompts& prompts = doc_.prompts();
    const bool valid = ReadIntegerField(spacingX_, corvane::kSpacingXMin, corvane::kSpacingMax,
                                        values.spacingX, prompts) &&
                       ReadIntegerField(spacingY_, corvane::kSpacingYMin, corvane::kSpacingMax,
                                        values.spacingY, prompts) &&
                       ReadIntegerField(temperature_, corvane::kTemperatureMin,
                                        corvane::kTemperatureMax, values.temperature, prompts);
    if (valid) {
        values.zoneName = name_->text().toStdString();
        values.zoneDesc = desc_->text().toStdString();
        values.testType =
            testType_->currentIndex() == 0 ? corvane::kPotentialTest : corvane::kGradientTest;
        doc_.ApplyZoneParameters(values, trigger == kTestTypeBoxTrigger);
    }
    applying_ = false;
}
