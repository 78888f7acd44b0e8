#pragma once

#include <QDialog>
#include <vector>

#include "document/ZoneRecord.h"
#include "export/ZoneCsv.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

// The preview of a CSV to import: the zones it makes with their point counts
// and detected spacings, the first rows, and the rows that could not be read
// (by line number). OK only when every row was read; the user names the new
// zone and picks its test type.
class CCsvImportDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 200;

    CCsvImportDlg(const corvane::CsvImport& csv, const QString& defaultName,
                  QWidget* parent = nullptr);

    // The zones to add, as the dialog's fields say.
    std::vector<corvane::ZoneRecord> Zones() const;

    QLineEdit* nameEdit() const { return name_; }
    QComboBox* typeBox() const { return type_; }
    QTableWidget* table() const { return table_; }
    QPlainTextEdit* errorList() const { return errors_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    const corvane::CsvImport& csv_;
    QLineEdit* name_;
    QComboBox* type_;
    QTableWidget* table_;
    QPlainTextEdit* errors_;
    QDialogButtonBox* buttons_;
};
