#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "reports/PageLayout.h"

using namespace corvane;
using namespace corvane::pageunits;

namespace {

const PrintDate kToday{2024, 3, 5};

struct ZoneSpec {
    bool ticked;
    int points;
    const char* name = "";
};

// Point i of a zone: x = 10 i, y = 10 i + 1, potential -(100 + i).
Project Sheet(const std::vector<ZoneSpec>& specs) {
    Project p;
    p.header.member.memberName.SetUtf8("桥面板");
    for (const ZoneSpec& spec : specs) {
        ZoneRecord z;
        z.ticked = spec.ticked ? 1 : 0;
        z.zoneName.SetUtf8(spec.name);
        for (int i = 0; i < spec.points; ++i) {
            z.points.push_back({10 * i, 10 * i + 1, -(100 + i)});
        }
        p.zones.push_back(z);
    }
    return p;
}

PrintedPage Page(const Project& project, const PrintSettings& settings, int page,
                 int* count = nullptr) {
    PrintedPage out;
    const int n = LayoutPages(project, settings, kToday, page, &out);
    if (count) {
        *count = n;
    }
    return out;
}

std::vector<PageText> Texts(const PrintedPage& page) {
    std::vector<PageText> texts;
    for (const PageOp& op : page.ops) {
        if (const auto* t = std::get_if<PageText>(&op)) {
            texts.push_back(*t);
        }
    }
    return texts;
}

std::vector<PageLine> Lines(const PrintedPage& page) {
    std::vector<PageLine> lines;
    for (const PageOp& op : page.ops) {
        if (const auto* l = std::get_if<PageLine>(&op)) {
            lines.push_back(*l);
        }
    }
    return lines;
}

// The texts of the header band (top) or footer band (bottom).
std::vector<PageText> Band(const PrintedPage& page, bool top) {
    const PageRect band = top ? PageRect{kLeft, kTop, kRight, kTop + 9}
                              : PageRect{kLeft, kBottom - 15, kRight, kBottom};
    std::vector<PageText> texts;
    for (const PageText& t : Texts(page)) {
        if (t.box == band) {
            texts.push_back(t);
        }
    }
    return texts;
}

bool HasRule(const PrintedPage& page, int y) {
    for (const PageLine& l : Lines(page)) {
        if (l == PageLine{kLeft, y, kRight, y}) {
            return true;
        }
    }
    return false;
}

const PageText* Find(const std::vector<PageText>& texts, const std::string& text) {
    for (const PageText& t : texts) {
        if (t.text == text) {
            return &t;
        }
    }
    return nullptr;
}

// The cells of each table row on a page, keyed by the row's top.
std::map<int, std::vector<std::string>> Rows(const PrintedPage& page) {
    std::map<int, std::vector<std::string>> rows;
    for (const PageText& t : Texts(page)) {
        if (t.box.bottom == t.box.top + 12) {  // only table cells are 12 units high
            rows[t.box.top].push_back(t.text);
        }
    }
    return rows;
}

TEST(PageLayout, NoZonesNoPagesAndNoTickedZonesOnePage) {
    PrintedPage out;
    EXPECT_EQ(LayoutPages(Project{}, PrintSettings{}, kToday, 1, &out), -1);
    EXPECT_TRUE(out.ops.empty());
    EXPECT_EQ(LayoutPages(Sheet({{false, 5}}), PrintSettings{}, kToday, 1, &out), 1);
    EXPECT_NE(Find(Texts(out), "测区数：0"), nullptr);
    EXPECT_TRUE(Page(Sheet({{false, 5}}), PrintSettings{}, 2).ops.empty());
}

TEST(PageLayout, DefaultsPutTheHeaderTextTopCentreAndThePageNumberBottomCentre) {
    // 31 rows fit below the title on page 1 and 42 on each later page.
    const Project project = Sheet({{true, 80}});
    int count = 0;
    const PrintedPage page1 = Page(project, PrintSettings{}, 1, &count);
    ASSERT_EQ(count, 3);

    const std::vector<PageText> top = Band(page1, true);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].text, "Corvane 开发组");
    EXPECT_EQ(top[0].align, PageAlign::Centre);
    EXPECT_EQ(top[0].valign, PageVAlign::Bottom);
    const std::vector<PageText> bottom = Band(page1, false);
    ASSERT_EQ(bottom.size(), 1u);  // no footer text by default
    EXPECT_EQ(bottom[0].text, "--1--");
    EXPECT_EQ(bottom[0].align, PageAlign::Centre);
    EXPECT_EQ(bottom[0].valign, PageVAlign::Top);
    EXPECT_TRUE(HasRule(page1, kTop + 10));
    EXPECT_TRUE(HasRule(page1, kBottom - 18));

    const std::vector<PageText> texts = Texts(page1);
    const PageText* title = Find(texts, "钢筋半电池电位检测记录表");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, PageFont::Title);
    EXPECT_EQ(title->box, (PageRect{kLeft, kTop + 18, kRight, kTop + 35}));
    EXPECT_EQ(title->align, PageAlign::Centre);
    // The project block at y = T + 42.
    const int y = kTop + 42;
    EXPECT_EQ(Find(texts, "构件名(描述信息)：桥面板")->box,
              (PageRect{kLeft + 180, y, kLeft + 180, y}));
    EXPECT_EQ(Find(texts, "打印日期：2024年3月5日")->box.top, y + 24);
    EXPECT_EQ(Find(texts, "测区数：1")->box, (PageRect{kLeft, y + 24, kLeft, y + 24}));
    for (const char* label : {"工程名称：", "检测依据：", "检测仪器："}) {
        EXPECT_NE(Find(texts, label), nullptr) << label;
    }
    EXPECT_NE(std::find(Lines(page1).begin(), Lines(page1).end(),
                        PageLine{kLeft + 10, y + 35, kRight - 10, y + 35}),
              Lines(page1).end());

    EXPECT_EQ(Band(Page(project, PrintSettings{}, 3), false)[0].text, "--3--");
}

TEST(PageLayout, TotalFirstFormatWithStartPageFive) {
    PrintSettings s;
    s.pageNumberFormat = 4;
    s.startPage = 5;
    const std::vector<PageText> bottom = Band(Page(Sheet({{true, 80}}), s, 2), false);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0].text, "共7页   第6页");
}

TEST(PageLayout, HeaderAndFooterBandsFollowTheTicksAndThePosition) {
    struct Case {
        bool header, footer, number;
        int position;
        bool topRule, bottomRule;
        std::vector<std::pair<std::string, PageAlign>> top, bottom;
    };
    const std::string maker = "Corvane 开发组";
    const std::vector<Case> cases = {
        {false, false, false, 4, false, false, {}, {}},
        {false, false, true, 0, true, false, {{"--1--", PageAlign::Left}}, {}},
        {true,
         false,
         true,
         2,
         true,
         false,
         {{maker, PageAlign::Centre}, {"--1--", PageAlign::Right}},
         {}},
        {false,
         true,
         true,
         3,
         false,
         true,
         {},
         {{maker, PageAlign::Centre}, {"--1--", PageAlign::Left}}},
        {true,
         true,
         false,
         5,
         true,
         true,
         {{maker, PageAlign::Centre}},
         {{maker, PageAlign::Centre}}},
        {false, false, true, 5, false, true, {}, {{"--1--", PageAlign::Right}}},
    };
    for (const Case& c : cases) {
        PrintSettings s;
        s.printHeader = c.header;
        s.printFooter = c.footer;
        s.printPageNumber = c.number;
        s.pageNumberPosition = c.position;
        const PrintedPage page = Page(Sheet({{true, 3}}), s, 1);
        const std::string what = std::to_string(c.header) + std::to_string(c.footer) +
                                 std::to_string(c.number) + std::to_string(c.position);
        EXPECT_EQ(HasRule(page, kTop + 10), c.topRule) << what;
        EXPECT_EQ(HasRule(page, kBottom - 18), c.bottomRule) << what;
        for (bool top : {true, false}) {
            std::vector<std::pair<std::string, PageAlign>> got;
            for (const PageText& t : Band(page, top)) {
                got.emplace_back(t.text, t.align);
                EXPECT_EQ(t.valign, top ? PageVAlign::Bottom : PageVAlign::Top) << what;
            }
            EXPECT_EQ(got, top ? c.top : c.bottom) << what;
        }
    }
}

TEST(PageLayout, FortyPointZoneContinuesOnTheNextPageWithoutANewHead) {
    const Project project = Sheet({{true, 40}});
    int count = 0;
    const PrintedPage page1 = Page(project, PrintSettings{}, 1, &count);
    const PrintedPage page2 = Page(project, PrintSettings{}, 2);
    ASSERT_EQ(count, 2);
    EXPECT_NE(Find(Texts(page1), "测点索引"), nullptr);
    EXPECT_EQ(Find(Texts(page2), "测点索引"), nullptr);

    const auto rows1 = Rows(page1);
    const auto rows2 = Rows(page2);
    // Page 1: the head at y = T + 132 and rows 1..31 under it.
    ASSERT_EQ(rows1.size(), 32u);
    EXPECT_EQ(rows1.begin()->first, kTop + 132);
    EXPECT_EQ(rows1.begin()->second.front(), "测点索引");
    EXPECT_EQ(rows1.rbegin()->second.front(), "31");
    EXPECT_LE(rows1.rbegin()->first + 13, kBottom - 18);
    // Page 2: rows 32..40 from the top of the body.
    ASSERT_EQ(rows2.size(), 9u);
    EXPECT_EQ(rows2.begin()->first, kTop + 12);
    EXPECT_EQ(rows2.begin()->second, (std::vector<std::string>{"32", "-131", "310", "311", "5%"}));
    EXPECT_EQ(rows2.rbegin()->second.front(), "40");
}

TEST(PageLayout, UntickedZonesAreSkippedAndTheZonesNumberedConsecutively) {
    const Project project = Sheet({{true, 2, "A1"}, {false, 2, "B2"}, {true, 0, "C3"}});
    const std::vector<PageText> texts = Texts(Page(project, PrintSettings{}, 1));
    EXPECT_NE(Find(texts, "测区数：2"), nullptr);
    const PageText* first = Find(texts, "测区：1");
    const PageText* second = Find(texts, "测区：2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Find(texts, "测区名(描述信息)：A1")->box.top, first->box.top + 12);
    EXPECT_EQ(Find(texts, "测区名(描述信息)：C3")->box.top, second->box.top + 12);
    EXPECT_EQ(Find(texts, "测区名(描述信息)：B2"), nullptr);
    // Zone 1: block, head, two rows and the gap of 10.
    EXPECT_EQ(second->box.top, first->box.top + 50 + 12 + 2 * 12 + 10);
    EXPECT_EQ(Find(texts, "测区：3"), nullptr);
    // A zone without points has no table head.
    int heads = 0;
    for (const PageText& t : texts) {
        heads += t.text == "测点索引";
    }
    EXPECT_EQ(heads, 1);
}

TEST(PageLayout, ZoneBlockTexts) {
    Project project = Sheet({{true, 1, "北侧"}});
    ZoneRecord& zone = project.zones[0];
    zone.temperature = -5;
    zone.spacingX = 25;
    zone.spacingY = 30;
    zone.testType = 2;  // any value but 0 is the gradient test
    const std::vector<PageText> texts = Texts(Page(project, PrintSettings{}, 1));
    for (const char* text : {"环境检测温度：-5度", "测点数：1", "测点间距：X=25(cm)，Y=30(cm)",
                             "测试类型：梯度测试"}) {
        EXPECT_NE(Find(texts, text), nullptr) << text;
    }
}

TEST(PageLayout, ProbabilityColumnFollowsThePotentialCriteria) {
    Project project = Sheet({{true, 0}, {true, 0}});
    project.zones[0].points = {{0, 0, -400}, {0, 0, -300}, {0, 0, -100}};
    project.zones[1].testType = kGradientTest;  // judged on the potential scale all the same
    project.zones[1].points = {{0, 0, 400}};
    std::vector<std::string> column;
    for (const auto& [top, cells] : Rows(Page(project, PrintSettings{}, 1))) {
        column.push_back(cells.back());
    }
    EXPECT_EQ(column,
              (std::vector<std::string>{"锈蚀概率", "95%", "50%", "5%", "锈蚀概率", "95%"}));

    project.header.criteria[0].levelCount = 0;  // unusable criteria
    const auto rows = Rows(Page(project, PrintSettings{}, 1));
    EXPECT_EQ(std::next(rows.begin())->second.back(), "0%");
}

// Every point of every ticked zone is printed exactly once, in order, inside
// the body, whatever the page breaks; no body text strays into the bands; the
// snapshot a worker prints from gives the same pages.
TEST(PageLayout, EveryPointIsPrintedOnceInsideTheBody) {
    std::vector<ZoneSpec> specs;
    for (int n : {0, 1, 40, 73, 3, 0, 42, 120, 11, 31, 2}) {
        specs.push_back({n != 3, n});
    }
    Project project = Sheet(specs);
    for (std::size_t z = 0; z < project.zones.size(); ++z) {
        ZoneRecord& zone = project.zones[z];
        zone.zoneName.SetUtf8("Z" + std::to_string(z));
        zone.temperature = static_cast<int>(z);
        zone.spacingX = 10 + static_cast<int>(z);
        zone.spacingY = 30 + static_cast<int>(z);
        zone.testType = static_cast<int>(z % 2);
    }
    const Project snapshot = SheetSnapshot(project);
    int count = 0;
    Page(project, PrintSettings{}, 1, &count);
    ASSERT_GT(count, 5);
    std::vector<std::vector<std::string>> printed;
    int heads = 0;
    for (int p = 1; p <= count; ++p) {
        const PrintedPage page = Page(project, PrintSettings{}, p);
        EXPECT_EQ(Page(snapshot, PrintSettings{}, p).ops, page.ops) << "page " << p;
        for (const PageText& t : Texts(page)) {
            const bool band = t.box.top == kTop || t.box.top == kBottom - 15;
            if (!band) {
                EXPECT_GE(t.box.top, kTop + 12) << p << " " << t.text;
                EXPECT_LE(t.box.bottom + (t.box.bottom == t.box.top ? 8 : 0), kBottom - 18)
                    << p << " " << t.text;
            }
        }
        const auto rows = Rows(page);
        for (const auto& [top, cells] : rows) {
            if (cells.front() == "测点索引") {
                ++heads;
                // A head is never left without a row under it.
                EXPECT_TRUE(rows.count(top + 12)) << "page " << p;
            } else {
                printed.push_back(cells);
            }
        }
    }
    std::vector<std::vector<std::string>> expected;
    int zonesWithPoints = 0;
    for (const ZoneSpec& spec : specs) {
        if (!spec.ticked) {
            continue;
        }
        zonesWithPoints += spec.points > 0;
        for (int i = 0; i < spec.points; ++i) {
            const int v = -(100 + i);
            const char* probability = v <= -350 ? "95%" : v <= -200 ? "50%" : "5%";
            expected.push_back({std::to_string(i + 1), std::to_string(v), std::to_string(10 * i),
                                std::to_string(10 * i + 1), probability});
        }
    }
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(heads, zonesWithPoints);
    EXPECT_TRUE(Page(project, PrintSettings{}, count + 1).ops.empty());
}

}  // namespace

TEST(PageLayout, ElectrodeLineBesideThePotentialTestType) {
    Project project = Sheet({{true, 0}, {true, 0}});
    project.zones[1].testType = kGradientTest;
    const auto electrodeLines = [&] {
        int n = 0;
        for (const PageText& t : Texts(Page(project, PrintSettings{}, 1)))
            n += t.text.rfind("参比电极：", 0) == 0;
        return n;
    };
    EXPECT_EQ(electrodeLines(), 0);  // copper/copper-sulphate: the sheet as it always was
    project.header.electrode = ReferenceElectrode::Calomel;
    const std::vector<PageText> texts = Texts(Page(project, PrintSettings{}, 1));
    const PageText* line = Find(texts, "参比电极：饱和甘汞电极");
    const PageText* type = Find(texts, "测试类型：电位测试");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(line->box.top, type->box.top);  // on the test type's line
    EXPECT_EQ(electrodeLines(), 1);           // not beside the gradient zone
}
