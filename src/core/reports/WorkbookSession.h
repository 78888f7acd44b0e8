#pragma once

#include <string>

namespace corvane {

// What the Excel report script needs of a spreadsheet: a new workbook's one
// sheet given a name, texts put into cells and ranges merged. Rows and
// columns count from 1; texts are UTF-8.
class WorkbookSession {
public:
    virtual ~WorkbookSession() = default;

    // Renames the sheet of the new workbook (which starts as "sheet1").
    virtual void SetSheetName(const std::string& name) = 0;
    // Puts a text (never a number) into a cell.
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
    // Merges the range of `rows` x `columns` cells from the given cell, not
    // row by row.
    virtual void Merge(int row, int column, int rows, int columns) = 0;
};

}  // namespace corvane
