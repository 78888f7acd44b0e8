#pragma once

#include <QDialog>

#include "charts/ContourLevelEditor.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class CorvanePrompts;

// "设置等值线值" (or, for the zone colour spectrum, "设置等值区分段"): the
// level list with automatic generation, single additions inside the allowed
// range and deletion. The list logic is ContourLevelEditor's; this shows it
// and tells the user, through the prompts, what is wrong with an input.
class CEditContourLevelDlg : public QDialog {
    Q_OBJECT
public:
    CEditContourLevelDlg(const std::vector<float>& levels, CorvanePrompts& prompts,
                         QWidget* parent = nullptr);

    void SetRange(float minimum, float maximum);
    // The captions of the window and of the list's group box.
    void SetCaptions(const QString& title, const QString& group);
    const std::vector<float>& Values() const { return editor_.Values(); }

    QListWidget* list() const { return list_; }
    QLineEdit* maxEdit() const { return maxEdit_; }
    QLineEdit* minEdit() const { return minEdit_; }
    QLineEdit* intervalEdit() const { return intervalEdit_; }
    QLineEdit* addEdit() const { return addEdit_; }
    QPushButton* generateButton() const { return generate_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }
    QLabel* maxLabel() const { return maxText_; }
    QLabel* minLabel() const { return minText_; }
    QString groupText() const;

private:
    void OnGenerate();
    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void FillList();
    // The number in an edit; false (and the user told) when it is none.
    bool ReadNumber(QLineEdit* edit, float& value);

    corvane::ContourLevelEditor editor_;
    CorvanePrompts& prompts_;
    QListWidget* list_;
    QLabel* maxText_;
    QLabel* minText_;
    QLineEdit* maxEdit_;
    QLineEdit* minEdit_;
    QLineEdit* intervalEdit_;
    QLineEdit* addEdit_;
    QPushButton* generate_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* deleteAll_;
    QGroupBox* group_;
};
