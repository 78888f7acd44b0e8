#pragma once

#include <QDialog>
#include <array>

#include "assessment/CriteriaTable.h"
#include "document/CorvanePrompts.h"

class QComboBox;
class QLabel;
class QTableWidget;

// "判定标准": the judgement scales of the potential and the gradient test as
// tables of threshold, probability and text, the published presets, and the
// project's reference electrode. OK refuses a table that cannot be stored
// and says why.
class DlgCriteria : public QDialog {
    Q_OBJECT
public:
    enum Column { kThreshold = 0, kOnElectrode = 1, kProbability = 2, kText = 3 };

    DlgCriteria(const CriteriaDialogData& data, CorvanePrompts& prompts, QWidget* parent = nullptr);

    // The scales as the tables hold them now (test type 0 or 1).
    corvane::CriteriaTable Table(int scale) const;
    // The edited scales written over the ones the dialog opened with.
    CriteriaDialogData Result() const;

    // Empty when both tables can be stored, else the message for the user.
    QString Problem() const;

    // Puts a preset's potential scale (and the default gradient scale) in
    // the tables.
    void ApplyPreset(corvane::CriteriaPreset preset);
    // One level more (a threshold below the last one) or one less.
    void AddLevel(int scale);
    void RemoveLevel(int scale);

    QTableWidget* table(int scale) const { return tables_[static_cast<std::size_t>(scale)]; }
    QComboBox* electrodeBox() const { return electrode_; }
    QComboBox* presetBox() const { return preset_; }
    QLabel* helpLabel() const { return help_; }

    void accept() override;

private:
    void Fill(int scale, const corvane::CriteriaTable& t);
    void ShowElectrodeScale();

    CriteriaDialogData data_;
    CorvanePrompts& prompts_;
    std::array<QTableWidget*, 2> tables_{};
    QComboBox* electrode_;
    QComboBox* preset_;
    QLabel* help_;
    bool filling_ = false;
};
