#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class CCorvaneDoc;

// The zone-parameters panel: the current zone's number, description, test
// type, spacings and temperature. An edit applies when the focus leaves it
// (or on Return), the test-type box when its selection changes. An entry out
// of range is refused with a message and keeps the focus until it is
// corrected or Esc puts the stored value back; otherwise the panel shows what
// the zone holds. Without a current zone the panel is empty and disabled.
class DlgPrmter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTestTypeBoxTrigger = 1104;

    explicit DlgPrmter(CCorvaneDoc& doc, QWidget* parent = nullptr);
    ~DlgPrmter() override;

    // Shows the current zone. A field the user is typing into keeps its text
    // while the zone stays the same.
    void LoadFromCurrentZone();
    // Applies what the user changed; trigger 0: an edit, kTestTypeBoxTrigger:
    // the box. False when an entry is out of range: nothing is applied, the
    // user is told (once per action) and the entry keeps the focus.
    bool ApplyToCurrentZone(int trigger);
    // Commits what is being typed (before a command or a change of zone).
    bool CommitEdits() { return ApplyToCurrentZone(0); }
    // Esc: every field shows the stored value again.
    void RestoreStoredValues();

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* descEdit() const { return desc_; }
    QLineEdit* spacingXEdit() const { return spacingX_; }
    QLineEdit* spacingYEdit() const { return spacingY_; }
    QLineEdit* temperatureEdit() const { return temperature_; }
    QComboBox* testTypeBox() const { return testType_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kEdits = 5;
    // Whether the edit's text differs from what the panel last showed.
    bool Changed(int edit) const;
    void Load(bool keepTyping);
    void RefuseEntry(QLineEdit* edit, const QString& problem);

    CCorvaneDoc& doc_;
    QLineEdit* name_;
    QComboBox* testType_;
    QLineEdit* spacingX_;
    QLineEdit* spacingY_;
    QLineEdit* temperature_;
    QLineEdit* desc_;
    std::array<QLineEdit*, kEdits> edits_{};
    std::array<QString, kEdits> shown_;  // the stored values as last shown
    int shownSerial_ = -1;
    int shownZone_ = -1;
    // The entry last refused, so that the click which took the focus away
    // and was refused with it does not bring a second message.
    QLineEdit* refused_ = nullptr;
    QString refusedText_;
    bool applying_ = false;
};
