#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "reports/PrintSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class CorvanePrompts;
class CPrintMiniature;

// "打印设置": header and footer texts, page number format, place and start
// page, the three ticks, "默认", and a live miniature of the page. It reads
// the print settings file when it opens and writes it on OK; the prints read
// it again each time.
class CPrintSetupDlg : public QDialog {
    Q_OBJECT
public:
    // `directory` holds the settings file (the user's temporary directory).
    CPrintSetupDlg(CorvanePrompts& prompts, const QString& directory, QWidget* parent = nullptr);

    // The values the controls show, texts as typed.
    corvane::PrintSettings Shown() const;

    QLineEdit* headerEdit() const { return header_; }
    QLineEdit* footerEdit() const { return footer_; }
    QComboBox* formatCombo() const { return format_; }
    QComboBox* positionCombo() const { return position_; }
    QSpinBox* startPageSpin() const { return startPage_; }
    QCheckBox* headerCheck() const { return printHeader_; }
    QCheckBox* footerCheck() const { return printFooter_; }
    QCheckBox* pageNumberCheck() const { return printPageNumber_; }
    QPushButton* defaultButton() const { return default_; }
    CPrintMiniature* miniature() const { return miniature_; }

public slots:
    void accept() override;

private:
    void Show(const corvane::PrintSettings& settings);
    void ApplyEnableRules();
    void Repaint();

    CorvanePrompts& prompts_;
    std::string directory_;
    QLineEdit* header_;
    QLineEdit* footer_;
    QComboBox* format_;
    QComboBox* position_;
    QSpinBox* startPage_;
    QCheckBox* printHeader_;
    QCheckBox* printFooter_;
    QCheckBox* printPageNumber_;
    QPushButton* default_;
    CPrintMiniature* miniature_;
};
