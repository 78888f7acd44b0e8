#include "reports/XlsxWorkbookSession.h"

#include <xlsxwriter.h>

#include "platform/FileUtil.h"

namespace corvane {
namespace {

// Wide enough for the column heads.
constexpr double kColumnWidth = 14.0;
constexpr int kMaxColumns = 16384;

}  // namespace

XlsxWorkbookSession::XlsxWorkbookSession(const std::filesystem::path& file, std::int64_t created)
    : tmpdir_(TempDirectory()) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    book_ = workbook_new_opt(file.c_str(), &options);
    if (!book_) {
        Fail("cannot create the workbook " + file.string());
        return;
    }
    lxw_doc_properties properties{};
    properties.created = static_cast<time_t>(created);
    workbook_set_properties(book_, &properties);
}

XlsxWorkbookSession::~XlsxWorkbookSession() {
    if (book_) {
        // Dropped without Close (cancelled): free without writing.
        lxw_workbook_free(book_);
    }
}

void XlsxWorkbookSession::Fail(const std::string& what) {
    if (error_.empty()) {
        error_ = what;
    }
}

lxw_worksheet* XlsxWorkbookSession::Sheet() {
    if (!sheet_ && book_ && error_.empty()) {
        sheet_ = workbook_add_worksheet(book_, sheetName_.c_str());
        if (!sheet_) {
            Fail("the sheet name \"" + sheetName_ + "\" cannot be used");
            return nullptr;
        }
        worksheet_set_column(sheet_, 0, 4, kColumnWidth, nullptr);
    }
    return sheet_;
}

void XlsxWorkbookSession::SetSheetName(const std::string& name) {
    if (sheet_) {
        Fail("the sheet was renamed after cells were written");
        return;
    }
    sheetName_ = name;
}

bool XlsxWorkbookSession::RowInRange(int row, int column) {
    if (row < 1 || column < 1 || column > kMaxColumns) {
        Fail("cell outside the sheet");
        return false;
    }
    if (row > static_cast<int>(LXW_ROW_MAX)) {
        Fail("the sheet would need more than " + std::to_string(LXW_ROW_MAX) +
             " rows, more than a workbook can hold");
        return false;
    }
    if (row < row_) {
        Fail("rows must be written in order");
        return false;
    }
    if (row > row_) {
        Flush();
        row_ = row;
    }
    return true;
}

void XlsxWorkbookSession::SetCellText(int row, int column, const std::string& text) {
    if (RowInRange(row, column)) {
        cells_[column] = text;
    }
}

void XlsxWorkbookSession::Merge(int row, int column, int rows, int columns) {
    if (rows != 1) {
        // Streaming rows cannot merge downwards; the report never asks it.
        Fail("only ranges within one row can be merged");
        return;
    }
    if (RowInRange(row, column) && RowInRange(row, column + columns - 1)) {
        merges_.push_back({column, rows, columns});
    }
}

void XlsxWorkbookSession::Flush() {
    if (row_ == 0 || !Sheet()) {
        cells_.clear();
        merges_.clear();
        return;
    }
    const auto r = static_cast<lxw_row_t>(row_ - 1);
    for (const PendingMerge& m : merges_) {
        const auto first = static_cast<lxw_col_t>(m.column - 1);
        const auto last = static_cast<lxw_col_t>(m.column + m.columns - 2);
        const std::string text = cells_.count(m.column) ? cells_[m.column] : std::string();
        const lxw_error e = worksheet_merge_range(sheet_, r, first, r, last, text.c_str(), nullptr);
        if (e != LXW_NO_ERROR) {
            Fail(lxw_strerror(e));
        }
        // The range's other cells are blanks now.
        for (int c = m.column; c < m.column + m.columns; ++c) {
            cells_.erase(c);
        }
    }
    for (const auto& [column, text] : cells_) {
        const lxw_error e = worksheet_write_string(sheet_, r, static_cast<lxw_col_t>(column - 1),
                                                   text.c_str(), nullptr);
        if (e != LXW_NO_ERROR) {
            Fail(lxw_strerror(e));
        }
    }
    cells_.clear();
    merges_.clear();
}

bool XlsxWorkbookSession::Close(std::string* error) {
    Flush();
    Sheet();  // a workbook needs its sheet even when nothing was written
    if (book_) {
        const lxw_error e = workbook_close(book_);
        book_ = nullptr;
        if (e != LXW_NO_ERROR) {
            Fail(lxw_strerror(e));
        }
    }
    if (!error_.empty() && error) {
        *error = error_;
    }
    return error_.empty();
}

}  // namespace corvane
