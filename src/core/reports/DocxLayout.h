#pragma once

#include <cstddef>
#include <vector>

#include "reports/DocxDocument.h"

namespace corvane {

// A place in the body: a block, the row when it is a table, and the
// character offset in the paragraph (or in the row's cell).
struct DocxPosition {
    std::size_t block = 0;
    int row = 0;
    std::size_t offset = 0;

    friend bool operator==(const DocxPosition&, const DocxPosition&) = default;
};

// Where each printed page begins, by laying the body out as a word
// processor does: lines of the paragraphs' line height (exact heights make
// this exact), text wrapped at the text width with CJK characters one em
// and others half an em wide, punctuation allowed to hang at the line end,
// table rows kept whole, explicit page breaks honoured. Always at least one page.
std::vector<DocxPosition> DocxPageStarts(const DocxDocument& doc);

// The offsets at which the lines of a paragraph begin when it is wrapped at
// `width` twips (the first line narrowed by the first-line indent).
std::vector<std::size_t> DocxLineStarts(const DocxParagraph& paragraph,
                                        const DocxParagraphMetrics& metrics, int width);

}  // namespace corvane
