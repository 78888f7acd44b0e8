#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// What the Word report script needs of a word processor: an insertion point
// moved by lines and characters, typing, replacing the selection, going to a
// page, the page count and simple tables. Texts are UTF-8; "\n" typed ends a
// paragraph. Rows, columns and pages count from 1.
class WordSession {
public:
    // What GoTo goes to.
    enum GoToWhat { kGoToSection = 0, kGoToPage = 1 };
    // The direction argument the script passes to GoTo.
    static constexpr int kGoToNext = 2;

    virtual ~WordSession() = default;

    // Collapse the selection to its end, then move (extend 0).
    virtual void MoveDown(int lines) = 0;
    virtual void MoveRight(int characters) = 0;
    // Types at the insertion point, replacing the selection.
    virtual void TypeText(const std::string& text) = 0;
    // Replaces the selection; the new text stays selected.
    virtual void SetText(const std::string& text) = 0;
    // Goes to the start of the page (or section) named `name`.
    virtual void GoTo(int what, int which, int count, const std::string& name) = 0;
    virtual int PageCount() = 0;

    // Adds a table at the insertion point and returns its handle; the
    // insertion point goes into its first cell.
    virtual int AddTable(int rows, int columns, int defaultTableBehavior, int autoFitBehavior) = 0;
    virtual void SetCellWidth(int table, int row, int column, double points) = 0;
    virtual void SetCellText(int table, int row, int column, const std::string& text) = 0;

    // Puts a picture (PNG bytes) in a paragraph of its own before the
    // insertion point, `widthPoints` x `heightPoints` on the page; the
    // insertion point stays where it was, after the picture.
    virtual void InsertPicture(const std::vector<std::uint8_t>& png, double widthPoints,
                               double heightPoints) = 0;
};

}  // namespace corvane
