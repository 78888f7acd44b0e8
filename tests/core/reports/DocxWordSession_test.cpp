#include <gtest/gtest.h>

#include "reports/DocxLayout.h"
#include "reports/DocxWordSession.h"
#include "text/Utf32Text.h"

using namespace corvane;

namespace {

// Paragraphs of 15-point lines.
DocxParagraph Para(const std::string& text, bool pageBreak = false) {
    DocxParagraph p;
    p.format.line = 300;
    p.format.lineRule = "exact";
    p.pageBreakBefore = pageBreak;
    if (!text.empty()) {
        p.runs.push_back({"<w:rPr><w:b/></w:rPr>", std::nullopt, Utf8ToU32(text)});
    }
    return p;
}

DocxDocument Doc(std::initializer_list<std::pair<const char*, bool>> paragraphs) {
    DocxDocument d;
    for (const auto& [text, pageBreak] : paragraphs) {
        d.blocks.emplace_back(Para(text, pageBreak));
    }
    return d;
}

}  // namespace

// Moving down keeps the column, cut to the line it lands on: typed text
// lands after a label that ends its line, and at the start of an empty line.
TEST(DocxWordSession, MoveDownKeepsTheColumnCutToTheLine) {
    DocxDocument d =
        Doc({{"编号：", false}, {"名称：", false}, {"", false}, {"长长的一行文字", false}});
    DocxWordSession w(d);
    w.MoveRight(3);
    w.TypeText("0001");
    w.MoveDown(1);
    w.TypeText("桥");
    w.MoveDown(1);
    w.TypeText("空");
    w.MoveDown(1);
    w.TypeText("|");
    EXPECT_EQ(d.Lines(),
              (std::vector<std::string>{"编号：0001", "名称：桥", "空", "长|长的一行文字"}));
}

TEST(DocxWordSession, MoveRightStepsOverAParagraphEnd) {
    DocxDocument d = Doc({{"ab", false}, {"cd", false}});
    DocxWordSession w(d);
    w.MoveRight(4);
    w.TypeText("X");
    EXPECT_EQ(d.Lines(), (std::vector<std::string>{"ab", "cXd"}));
}

// A typed line break ends the paragraph; the new one keeps the formatting of
// its paragraph and run, but not the page break.
TEST(DocxWordSession, TypedLineBreaksSplitTheParagraph) {
    DocxDocument d = Doc({{"首", false}, {"前后", true}});
    DocxWordSession w(d);
    w.MoveDown(1);
    w.MoveRight(1);
    w.TypeText("1\n2\n");
    EXPECT_EQ(d.Lines(), (std::vector<std::string>{"首", "\f", "前1", "2", "后"}));
    const auto& tail = std::get<DocxParagraph>(d.blocks[3]);
    EXPECT_FALSE(tail.pageBreakBefore);
    ASSERT_EQ(tail.runs.size(), 1u);
    EXPECT_EQ(tail.runs[0].props, "<w:rPr><w:b/></w:rPr>");
    EXPECT_EQ(w.Caret(), (DocxPosition{3, 0, 0}));
}

TEST(DocxWordSession, SetTextSelectsWhatTypingThenReplaces) {
    DocxDocument d = Doc({{"", false}});
    DocxWordSession w(d);
    w.SetText("旧值");
    w.TypeText("新值");
    EXPECT_EQ(d.Lines(), std::vector<std::string>{"新值"});
    w.SetText("再");
    w.MoveDown(1);  // collapses to the end
    w.TypeText("!");
    EXPECT_EQ(d.Lines(), std::vector<std::string>{"新值再!"});
}

// A table goes where the insertion point is; the insertion point goes into
// its first cell, and moving down through its rows leaves it below.
TEST(DocxWordSession, TableAtTheInsertionPoint) {
    DocxDocument d = Doc({{"上", false}, {"", false}, {"下", false}});
    DocxWordSession w(d);
    w.MoveDown(1);
    const int t = w.AddTable(2, 3, 1, 0);
    EXPECT_EQ(t, 0);
    w.SetCellText(t, 1, 1, "a");
    w.SetCellText(t, 2, 3, "f");
    w.SetCellText(t, 3, 1, "outside");
    w.SetCellWidth(t, 1, 2, 65);
    w.MoveDown(2);
    w.TypeText("后");
    EXPECT_EQ(d.Lines(), (std::vector<std::string>{"上", "a\t\t", "\t\tf", "后", "下"}));
    EXPECT_EQ(std::get<std::unique_ptr<DocxTable>>(d.blocks[1])->At(0, 1).widthTwips, 1300);

    // Inside a paragraph the table cuts it in two.
    DocxDocument cut = Doc({{"左右", false}});
    DocxWordSession c(cut);
    c.MoveRight(1);
    c.AddTable(1, 1, 1, 0);
    c.TypeText("格");
    EXPECT_EQ(cut.Lines(), (std::vector<std::string>{"左", "格", "右"}));
}

// Pages follow the explicit breaks and the text height; page numbers start
// at the section's first number, and a page past the end is the last one.
TEST(DocxWordSession, GoToPageAndPageCount) {
    DocxDocument d = Doc({{"封面", false}, {"正文", true}, {"", false}, {"末页", true}});
    d.page.firstPageNumber = 0;
    DocxWordSession w(d);
    EXPECT_EQ(w.PageCount(), 3);
    w.GoTo(WordSession::kGoToPage, 2, 0, "1");
    w.TypeText("1:");
    w.GoTo(WordSession::kGoToPage, 2, 0, "9");
    w.TypeText("9:");
    w.GoTo(WordSession::kGoToSection, 2, 0, "1");
    w.TypeText("0:");
    EXPECT_EQ(d.Lines(), (std::vector<std::string>{"0:封面", "\f", "1:正文", "", "\f", "9:末页"}));

    // Lines that do not fit the text height run onto a new page.
    DocxDocument full;
    full.page.height = full.page.top + full.page.bottom + 10 * 300;  // ten lines
    for (int i = 0; i < 25; ++i) {
        full.blocks.emplace_back(Para(std::to_string(i)));
    }
    const std::vector<DocxPosition> pages = DocxPageStarts(full);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].block, 10u);
    EXPECT_EQ(pages[2].block, 20u);
}

// Long text wraps at the text width: one em per CJK character, half an em
// for others, words of Latin letters kept whole, punctuation may hang.
TEST(DocxWordSession, LineWrapping) {
    DocxParagraphMetrics m;
    m.sizeHalfPoints = 20;   // 200 twips per CJK character
    const int width = 2000;  // ten characters
    auto starts = [&](const std::string& text) { return DocxLineStarts(Para(text), m, width); };
    EXPECT_EQ(starts("一二三四五六七八九十"), std::vector<std::size_t>{0});
    EXPECT_EQ(starts("一二三四五六七八九十一"), (std::vector<std::size_t>{0, 10}));
    EXPECT_EQ(starts("一二三四五六七八九十。"), std::vector<std::size_t>{0});
    EXPECT_EQ(starts("一二三四五六七八 Excel"), (std::vector<std::size_t>{0, 9}));
    EXPECT_EQ(starts(std::string(20, '1')), std::vector<std::size_t>{0});
    EXPECT_EQ(starts(std::string(21, '1')), (std::vector<std::size_t>{0, 20}));
    m.firstLine = 400;
    EXPECT_EQ(starts("一二三四五六七八九"), (std::vector<std::size_t>{0, 8}));
}

// A picture takes a paragraph of its own before the insertion point, which
// stays where it was; on the page it is one line as high as the picture.
TEST(DocxWordSession, PictureBeforeTheInsertionPoint) {
    const std::vector<std::uint8_t> png(10, 1);
    DocxDocument d = Doc({{"上", false}, {"", false}, {"下", false}});
    DocxWordSession w(d);
    w.MoveDown(1);
    w.InsertPicture(png, 300, 150);
    w.TypeText("后");
    EXPECT_EQ(d.Lines(), (std::vector<std::string>{"上", "", "后", "下"}));
    const auto& picture = std::get<DocxParagraph>(d.blocks[1]).picture;
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->widthTwips, 6000);
    EXPECT_EQ(picture->heightTwips, 3000);
    EXPECT_FALSE(std::get<DocxParagraph>(d.blocks[2]).picture.has_value());

    DocxDocument cut = Doc({{"左右", false}});
    DocxWordSession c(cut);
    c.MoveRight(1);
    c.InsertPicture(png, 10, 10);
    c.TypeText("中");
    EXPECT_EQ(cut.Lines(), (std::vector<std::string>{"左", "", "中右"}));

    // Ten lines a page: eight lines, then a picture three lines high goes
    // to the next page whole.
    DocxDocument full;
    full.page.height = full.page.top + full.page.bottom + 10 * 300;
    for (int i = 0; i < 9; ++i) {
        full.blocks.emplace_back(Para(std::to_string(i)));
    }
    DocxWordSession f(full);
    f.MoveDown(8);
    f.InsertPicture(png, 100, 45);
    const std::vector<DocxPosition> pages = DocxPageStarts(full);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].block, 8u);
}
