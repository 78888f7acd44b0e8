#include "reports/DocxWordSession.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/Utf32Text.h"

namespace corvane {

DocxWordSession::DocxWordSession(DocxDocument& doc) : doc_(doc) {}

DocxTable* DocxWordSession::TableAt(std::size_t block) {
    auto* t = std::get_if<std::unique_ptr<DocxTable>>(&doc_.blocks[block]);
    return t ? t->get() : nullptr;
}

DocxParagraph& DocxWordSession::CurrentParagraph() {
    if (DocxTable* t = TableAt(caret_.block)) {
        return t->At(caret_.row, cell_).paragraph;
    }
    return std::get<DocxParagraph>(doc_.blocks[caret_.block]);
}

DocxCell* DocxWordSession::Cell(int table, int row, int column) {
    if (table < 0 || static_cast<std::size_t>(table) >= tables_.size()) {
        return nullptr;
    }
    DocxTable& t = *tables_[static_cast<std::size_t>(table)];
    if (row < 1 || row > t.rows || column < 1 || column > t.columns) {
        return nullptr;
    }
    return &t.At(row - 1, column - 1);
}

void DocxWordSession::MoveDown(int lines) {
    Collapse();
    const std::size_t goal = caret_.offset;
    for (int i = 0; i < lines; ++i) {
        const DocxTable* t = TableAt(caret_.block);
        if (t && caret_.row + 1 < t->rows) {
            ++caret_.row;
        } else if (caret_.block + 1 < doc_.blocks.size()) {
            ++caret_.block;
            caret_.row = 0;
            cell_ = 0;
        } else {
            break;
        }
    }
    caret_.offset = std::min(goal, CurrentParagraph().Length());
}

void DocxWordSession::MoveRight(int characters) {
    Collapse();
    for (int i = 0; i < characters; ++i) {
        if (caret_.offset < CurrentParagraph().Length()) {
            ++caret_.offset;
            continue;
        }
        const DocxTable* t = TableAt(caret_.block);
        if (t && cell_ + 1 < t->columns) {
            ++cell_;
        } else if (t && caret_.row + 1 < t->rows) {
            ++caret_.row;
            cell_ = 0;
        } else if (caret_.block + 1 < doc_.blocks.size()) {
            ++caret_.block;
            caret_.row = 0;
            cell_ = 0;
        } else {
            break;
        }
        caret_.offset = 0;
    }
}

void DocxWordSession::DeleteSelection() {
    if (selected_ > 0) {
        caret_.offset -= selected_;
        CurrentParagraph().Erase(caret_.offset, selected_);
        selected_ = 0;
    }
}

std::size_t DocxWordSession::Insert(const std::u32string& text) {
    const bool inCell = TableAt(caret_.block) != nullptr;
    std::size_t start = 0;
    std::size_t lastLength = 0;
    for (;;) {
        const std::size_t nl = std::min(text.find(U'\n', start), text.size());
        std::u32string piece = text.substr(start, nl - start);
        if (inCell && nl < text.size()) {
            piece += U' ';
        }
        CurrentParagraph().Insert(caret_.offset, piece);
        caret_.offset += piece.size();
        lastLength = inCell ? lastLength + piece.size() : piece.size();
        if (nl >= text.size()) {
            break;
        }
        if (!inCell) {
            auto& para = std::get<DocxParagraph>(doc_.blocks[caret_.block]);
            DocxParagraph tail = para.SplitAt(caret_.offset);
            doc_.blocks.insert(doc_.blocks.begin() + static_cast<std::ptrdiff_t>(caret_.block) + 1,
                               std::move(tail));
            ++caret_.block;
            caret_.offset = 0;
        }
        start = nl + 1;
    }
    return lastLength;
}

void DocxWordSession::TypeText(const std::string& text) {
    DeleteSelection();
    Insert(Utf8ToU32(text));
}

void DocxWordSession::SetText(const std::string& text) {
    DeleteSelection();
    selected_ = Insert(Utf8ToU32(text));
}

void DocxWordSession::GoTo(int what, int /*which*/, int /*count*/, const std::string& name) {
    Collapse();
    if (what == kGoToSection) {
        // The document is one section.
        caret_ = {};
        cell_ = 0;
        return;
    }
    if (what != kGoToPage) {
        return;
    }
    int number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size()) {
        return;
    }
    const std::vector<DocxPosition> pages = DocxPageStarts(doc_);
    const long index = std::clamp<long>(static_cast<long>(number) - doc_.page.firstPageNumber, 0,
                                        static_cast<long>(pages.size()) - 1);
    caret_ = pages[static_cast<std::size_t>(index)];
    cell_ = 0;
}

int DocxWordSession::PageCount() {
    return static_cast<int>(DocxPageStarts(doc_).size());
}

// Both table behaviours give a grid of single borders; the layout is fixed
// whatever the fit asked for, so that the widths set later hold.
int DocxWordSession::AddTable(int rows, int columns, int /*defaultTableBehavior*/,
                              int /*autoFitBehavior*/) {
    if (rows < 1 || columns < 1 || rows > 1000 || columns > 63 || TableAt(caret_.block)) {
        return -1;
    }
    DeleteSelection();
    auto& anchor = std::get<DocxParagraph>(doc_.blocks[caret_.block]);
    auto table = std::make_unique<DocxTable>();
    table->rows = rows;
    table->columns = columns;
    const int width = doc_.page.TextWidth() / columns;
    for (int i = 0; i < rows * columns; ++i) {
        table->cells.push_back({width, anchor.EmptyCopy()});
    }
    DocxTable* handle = table.get();

    std::size_t at = caret_.block;
    if (caret_.offset > 0) {
        // Cut the paragraph: the table goes between its two parts.
        DocxParagraph tail = anchor.SplitAt(caret_.offset);
        ++at;
        doc_.blocks.insert(doc_.blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(tail));
    }
    doc_.blocks.insert(doc_.blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(table));
    caret_.block = at;
    caret_.row = 0;
    caret_.offset = 0;
    cell_ = 0;
    tables_.push_back(handle);
    return static_cast<int>(tables_.size()) - 1;
}

void DocxWordSession::SetCellWidth(int table, int row, int column, double points) {
    if (DocxCell* cell = Cell(table, row, column); cell && points > 0 && points < 2000) {
        cell->widthTwips = static_cast<int>(std::lround(points * 20.0));
    }
}

void DocxWordSession::SetCellText(int table, int row, int column, const std::string& text) {
    if (DocxCell* cell = Cell(table, row, column)) {
        std::u32string t = Utf8ToU32(text);
        std::replace(t.begin(), t.end(), U'\n', U' ');
        cell->paragraph.Replace(t);
    }
}

void DocxWordSession::InsertPicture(const std::vector<std::uint8_t>& png, double widthPoints,
                                    double heightPoints) {
    if (png.empty() || TableAt(caret_.block) || !(widthPoints > 0 && widthPoints < 2000) ||
        !(heightPoints > 0 && heightPoints < 2000)) {
        return;
    }
    DeleteSelection();
    auto& anchor = std::get<DocxParagraph>(doc_.blocks[caret_.block]);
    // The picture's paragraph keeps the style but not an exact line height,
    // which would cut the picture to one line; it is centred, without space
    // around it.
    DocxParagraph picture = anchor.EmptyCopy();
    std::erase_if(picture.props, [](const auto& prop) { return prop.first != "w:pStyle"; });
    picture.props.emplace_back("w:spacing",
                               "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" "
                               "w:lineRule=\"auto\"/>");
    picture.props.emplace_back("w:ind", "<w:ind w:left=\"0\" w:right=\"0\" w:firstLine=\"0\"/>");
    picture.props.emplace_back("w:jc", "<w:jc w:val=\"center\"/>");
    picture.format.line = 240;
    picture.format.lineRule = "auto";
    picture.format.spaceBefore = 0;
    picture.format.spaceAfter = 0;
    picture.format.indentLeft = 0;
    picture.format.indentRight = 0;
    picture.format.firstLine = 0;
    picture.format.firstLineChars = 0;
    picture.picture =
        DocxPicture{doc_.AddImage(png), static_cast<int>(std::lround(widthPoints * 20)),
                    static_cast<int>(std::lround(heightPoints * 20))};
    std::size_t at = caret_.block;
    if (caret_.offset > 0) {
        DocxParagraph tail = anchor.SplitAt(caret_.offset);
        ++at;
        doc_.blocks.insert(doc_.blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(tail));
    } else {
        // A page break the paragraph started with now comes before the picture.
        picture.pageBreakBefore = anchor.pageBreakBefore;
        anchor.pageBreakBefore = false;
    }
    doc_.blocks.insert(doc_.blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(picture));
    caret_.block = at + 1;
    caret_.row = 0;
    caret_.offset = 0;
}

}  // namespace corvane
