#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class CCorvaneDoc;

// The zone-parameters panel: the current zone's number, description, test
// type, spacings and temperature. An edit applies when it loses the focus,
// the test-type box when its selection changes.
class DlgPrmter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTestTypeBoxTrigger = 1104;

    explicit DlgPrmter(CCorvaneDoc& doc, QWidget* parent = nullptr);
    ~DlgPrmter() override;

    void LoadFromCurrentZone();
    // trigger 0: an edit lost the focus; kTestTypeBoxTrigger: the box changed.
    void ApplyToCurrentZone(int trigger);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* descEdit() const { return desc_; }
    QLineEdit* spacingXEdit() const { return spacingX_; }
    QLineEdit* spacingYEdit() const { return spacingY_; }
    QLineEdit* temperatureEdit() const { return temperature_; }
    QComboBox* testTypeBox() const { return testType_; }

private:
    CCorvaneDoc& doc_;
    QLineEdit* name_;
    QComboBox* testType_;
    QLineEdit* spacingX_;
    QLineEdit* spacingY_;
    QLineEdit* temperature_;
    QLineEdit* desc_;
    bool applying_ = false;
};
