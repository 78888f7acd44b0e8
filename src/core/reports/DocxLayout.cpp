#include "reports/DocxLayout.h"

#include <algorithm>

namespace corvane {
namespace {

// Word's default left and right cell margins.
constexpr int kCellMargin = 108;
// Room a row's borders take.
constexpr int kRowBorders = 20;
constexpr int kTabStop = 720;

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

// Characters that may stand past the right margin instead of starting a line.
bool MayHang(char32_t c) {
    return c == U' ' || c == U'，' || c == U'。' || c == U'、' || c == U'；' || c == U'：' ||
           c == U'！' || c == U'？' || c == U'）' || c == U'》' || c == U'」' || c == U'』' ||
           c == U'】' || c == U'〕' || c == U'”' || c == U'’';
}

bool IsWordChar(char32_t c) {
    return !IsWide(c) && !MayHang(c) && c != U'\t';
}

struct Sized {
    char32_t c;
    int width;  // twips
};

std::vector<Sized> Measure(const DocxParagraph& p, const DocxParagraphMetrics& m) {
    std::vector<Sized> chars;
    for (const DocxRun& run : p.runs) {
        const int em = run.sizeHalfPoints.value_or(m.sizeHalfPoints) * 10;
        for (char32_t c : run.text) {
            chars.push_back({c, IsWide(c) ? em : em / 2});
        }
    }
    return chars;
}

int ParagraphHeight(const DocxParagraph& p, const DocxParagraphMetrics& m, int width) {
    const auto lines = static_cast<int>(DocxLineStarts(p, m, width).size());
    return m.spaceBefore + lines * m.lineTwips + m.spaceAfter;
}

}  // namespace

std::vector<std::size_t> DocxLineStarts(const DocxParagraph& paragraph,
                                        const DocxParagraphMetrics& m, int width) {
    const std::vector<Sized> chars = Measure(paragraph, m);
    const int rest = std::max(1, width - m.indentLeft - m.indentRight);
    int avail = std::max(1, rest - m.firstLine);
    std::vector<std::size_t> starts{0};
    int x = 0;
    auto newLine = [&](std::size_t at) {
        starts.push_back(at);
        x = 0;
        avail = rest;
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        const char32_t c = chars[i].c;
        if (c == U'\t') {
            x = (x / kTabStop + 1) * kTabStop;
            ++i;
            continue;
        }
        if (MayHang(c)) {
            x += chars[i].width;
            ++i;
            continue;
        }
        // A word of narrow characters moves to the next line whole when it
        // fits there; a single wide character is its own word.
        std::size_t end = i + 1;
        int w = chars[i].width;
        if (IsWordChar(c)) {
            while (end < chars.size() && IsWordChar(chars[end].c)) {
                w += chars[end++].width;
            }
        }
        if (x > 0 && x + w > avail && w <= rest) {
            newLine(i);
        }
        for (; i < end; ++i) {
            if (x > 0 && x + chars[i].width > avail) {
                newLine(i);
            }
            x += chars[i].width;
        }
    }
    return starts;
}

std::vector<DocxPosition> DocxPageStarts(const DocxDocument& doc) {
    const int capacity = std::max(1, doc.page.TextHeight());
    const int width = doc.page.TextWidth();
    std::vector<DocxPosition> pages{DocxPosition{}};
    int used = 0;
    bool pageHasContent = false;
    auto place = [&](int height, DocxPosition at) {
        if (pageHasContent && used + height > capacity) {
            pages.push_back(at);
            used = 0;
        }
        used += height;
        pageHasContent = true;
    };

    for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
        if (const auto* p = std::get_if<DocxParagraph>(&doc.blocks[b])) {
            const DocxParagraphMetrics m = doc.styles.Resolve(p->format);
            if (p->pageBreakBefore && pageHasContent) {
                pages.push_back({b, 0, 0});
                used = 0;
                pageHasContent = false;
            }
            used += m.spaceBefore;
            if (p->picture) {
                // A picture is one line as high as itself, text after it on its line.
                place(std::max(p->picture->heightTwips, m.lineTwips), {b, 0, 0});
                for (std::size_t start : DocxLineStarts(*p, m, width)) {
                    if (start > 0) {
                        place(m.lineTwips, {b, 0, start});
                    }
                }
                used += m.spaceAfter;
                continue;
            }
            for (std::size_t start : DocxLineStarts(*p, m, width)) {
                place(m.lineTwips, {b, 0, start});
            }
            used += m.spaceAfter;
            continue;
        }
        const DocxTable& t = *std::get<std::unique_ptr<DocxTable>>(doc.blocks[b]);
        for (int r = 0; r < t.rows; ++r) {
            int height = 0;
            for (int c = 0; c < t.columns; ++c) {
                const DocxCell& cell = t.At(r, c);
                const DocxParagraphMetrics m = doc.styles.Resolve(cell.paragraph.format);
                height = std::max(
                    height, ParagraphHeight(cell.paragraph, m, cell.widthTwips - 2 * kCellMargin));
            }
            place(height + kRowBorders, {b, r, 0});
        }
    }
    return pages;
}

}  // namespace corvane
