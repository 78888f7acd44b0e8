#pragma once

#include <vector>

#include "reports/DocxDocument.h"
#include "reports/DocxLayout.h"
#include "reports/WordSession.h"

namespace corvane {

// The report's word processor: a WordSession on a DocxDocument.
//
// A line is a paragraph or a table row. Moving down keeps the character
// column the move started from, cut to the length of the line it lands on,
// so a label that ends its line is followed by what is typed there; moving
// into a table lands in its first cell, moving down out of a table's last
// row lands in the paragraph below it. Moving right steps over a paragraph's
// end as one character. Pages are those of DocxPageStarts, numbered from the
// section's first page number. A table is added before an empty paragraph
// (or where the paragraph is split), and the insertion point goes into its
// first cell. Inside a cell a typed line break becomes a space.
class DocxWordSession final : public WordSession {
public:
    explicit DocxWordSession(DocxDocument& doc);

    void MoveDown(int lines) override;
    void MoveRight(int characters) override;
    void TypeText(const std::string& text) override;
    void SetText(const std::string& text) override;
    void GoTo(int what, int which, int count, const std::string& name) override;
    int PageCount() override;
    int AddTable(int rows, int columns, int defaultTableBehavior, int autoFitBehavior) override;
    void SetCellWidth(int table, int row, int column, double points) override;
    void SetCellText(int table, int row, int column, const std::string& text) override;
    void InsertPicture(const std::vector<std::uint8_t>& png, double widthPoints,
                       double heightPoints) override;

    // Where the insertion point is, and the cell when it is in a table.
    DocxPosition Caret() const { return caret_; }
    int CaretCell() const { return cell_; }

private:
    DocxParagraph& CurrentParagraph();
    DocxTable* TableAt(std::size_t block);
    DocxCell* Cell(int table, int row, int column);
    void Collapse() { selected_ = 0; }
    void DeleteSelection();
    // Inserts at the caret; returns the length of the last line inserted.
    std::size_t Insert(const std::u32string& text);

    DocxDocument& doc_;
    DocxPosition caret_;
    int cell_ = 0;
    // Characters selected before the caret, in its paragraph.
    std::size_t selected_ = 0;
    std::vector<DocxTable*> tables_;
};

}  // namespace corvane
