#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "reports/WorkbookSession.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace corvane {

// A WorkbookSession writing an .xlsx file through libxlsxwriter. Rows are
// streamed to disk as the sheet grows (constant memory), so they must come
// in ascending order; the cells of the current row and its merges are held
// until the next row begins. The first error is kept and reported by Close.
class XlsxWorkbookSession final : public WorkbookSession {
public:
    // `created` (seconds since 1970, UTC) is the workbook's creation time;
    // a fixed one gives the same file for the same cells.
    XlsxWorkbookSession(const std::filesystem::path& file, std::int64_t created);
    ~XlsxWorkbookSession() override;
    XlsxWorkbookSession(const XlsxWorkbookSession&) = delete;
    XlsxWorkbookSession& operator=(const XlsxWorkbookSession&) = delete;

    void SetSheetName(const std::string& name) override;
    void SetCellText(int row, int column, const std::string& text) override;
    void Merge(int row, int column, int rows, int columns) override;

    // Writes the workbook; false with the reason in `error`.
    bool Close(std::string* error);

private:
    struct PendingMerge {
        int column;
        int rows;
        int columns;
    };
    lxw_worksheet* Sheet();
    void Flush();
    void Fail(const std::string& what);
    bool RowInRange(int row, int column);

    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::string sheetName_ = "sheet1";
    std::string tmpdir_;
    int row_ = 0;  // the row being gathered, 0 before the first
    std::map<int, std::string> cells_;
    std::vector<PendingMerge> merges_;
    std::string error_;
};

}  // namespace corvane
