#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "reports/DocxPackage.h"
#include "reports/DocxStyles.h"

namespace corvane {

// A run of text with one formatting: its <w:rPr> element kept as XML.
struct DocxRun {
    std::string props;
    std::optional<int> sizeHalfPoints;  // the run's own font size, when it sets one
    std::u32string text;
};

// A picture that fills a paragraph of its own: the relationship of its image
// part and its size on the page.
struct DocxPicture {
    std::string relationId;
    int widthTwips = 0;
    int heightTwips = 0;
};

// A paragraph: its formatting, whether it starts a new page, and its runs.
// Positions inside it count characters.
struct DocxParagraph {
    DocxParagraphFormat format;
    // The <w:pPr> children other than the page break, in order: (name, XML).
    std::vector<std::pair<std::string, std::string>> props;
    bool pageBreakBefore = false;
    // Formatting of text typed into the empty paragraph (its mark's <w:rPr>).
    DocxRun mark;
    std::vector<DocxRun> runs;
    std::optional<DocxPicture> picture;  // written before the runs

    std::size_t Length() const;
    std::u32string Text() const;
    // Inserts at `offset` into the run that ends there (the first run at 0).
    void Insert(std::size_t offset, std::u32string_view text);
    void Erase(std::size_t offset, std::size_t count);
    // Cuts the paragraph at `offset`: this keeps the head, the tail is
    // returned with the same formatting but without the page break.
    DocxParagraph SplitAt(std::size_t offset);
    // Replaces all text by one run in the mark's formatting.
    void Replace(std::u32string_view text);
    // An empty paragraph formatted like this one.
    DocxParagraph EmptyCopy() const;
};

struct DocxCell {
    int widthTwips = 0;
    DocxParagraph paragraph;
};

struct DocxTable {
    int rows = 0;
    int columns = 0;
    std::vector<DocxCell> cells;  // row by row

    DocxCell& At(int row, int column) {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
    const DocxCell& At(int row, int column) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

// One block of the body. Tables are held by pointer so that a table keeps
// its address while blocks are inserted around it.
using DocxBlock = std::variant<DocxParagraph, std::unique_ptr<DocxTable>>;

// The body of a word-processing document, editable by character positions:
// loaded from a package's main part, written back into a copy of that
// package. It keeps what the report needs (paragraphs with runs, explicit
// page breaks, simple tables, one page setup) and refuses a template holding
// anything else, so that nothing of a template is silently lost.
class DocxDocument {
public:
    // False with the reason for a package that is no such document.
    bool Load(const DocxPackage& package, std::string* error = nullptr);
    // The package with its main part rewritten from the blocks.
    DocxPackage Save() const;

    std::vector<DocxBlock> blocks;
    DocxPageSetup page;
    DocxStyles styles;

    // The whole text as lines (a paragraph or a table row, cells separated by
    // tabs), page breaks as a line "\f": what a reader of the document sees.
    std::vector<std::string> Lines() const;

    // Keeps a PNG image to be written as a part of the package and returns
    // the relationship id a DocxPicture names it by.
    std::string AddImage(std::vector<std::uint8_t> png);

private:
    std::vector<std::uint8_t> MainPart() const;

    DocxPackage package_;
    std::string mainPartName_;
    std::string rootStartTag_;
    std::string sectionProps_;
    std::vector<std::vector<std::uint8_t>> images_;
};

}  // namespace corvane
