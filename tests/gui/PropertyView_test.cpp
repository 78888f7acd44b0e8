#include <QTabBar>

#include "GuiTestSupport.h"
#include "charts/CCorvaneView.h"
#include "charts/CPropertyView.h"
#include "charts/CPropertyViewPage.h"

namespace guitest {
namespace {

// A page that counts its exchanges and can refuse to be left.
class ProbePage : public CPropertyViewPage {
public:
    using CPropertyViewPage::CPropertyViewPage;
    bool refuseLeave = false;
    int saves = 0;

protected:
    bool UpdateData(bool save) override {
        if (save) {
            ++saves;
            return !refuseLeave;
        }
        return CPropertyViewPage::UpdateData(false);
    }
};

class PropertyViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        view.resize(400, 300);
        view.show();
        for (int i = 0; i < 3; ++i) {
            pages[i] = std::make_unique<ProbePage>(QStringLiteral("页%1").arg(i));
        }
    }
    void TearDown() override {
        while (view.GetPageCount() > 0) {
            view.RemovePage(0);
        }
    }
    void AddAll() {
        for (auto& p : pages) {
            ASSERT_TRUE(view.AddPage(p.get()));
        }
    }
    CPropertyView view;
    std::unique_ptr<ProbePage> pages[3];
};

TEST_F(PropertyViewTest, FirstPageIsActiveWithoutLoadingItsControls) {
    AddAll();
    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_EQ(pages[0]->loadCount(), 0);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_EQ(view.tabBar()->tabText(1), QStringLiteral("页1"));
    EXPECT_FALSE(view.AddPage(pages[1].get()));  // already in the view

    ASSERT_TRUE(view.SetActivePage(1));
    ASSERT_TRUE(view.SetActivePage(0));
    EXPECT_EQ(pages[0]->loadCount(), 1);  // the next activation loads
    EXPECT_EQ(pages[1]->loadCount(), 1);
    EXPECT_EQ(pages[0]->saves, 1);
}

TEST_F(PropertyViewTest, RemovingPagesKeepsTheActiveIndexRight) {
    AddAll();
    ASSERT_TRUE(view.RemovePage(0));  // the active first page of three
    EXPECT_EQ(view.GetActivePage(), pages[2].get());
    EXPECT_EQ(view.GetActiveIndex(), 1);
    EXPECT_EQ(view.tabBar()->currentIndex(), 1);
    EXPECT_EQ(pages[0]->GetOwnerView(), nullptr);

    // A page before the active one: the index follows the shown page.
    ASSERT_TRUE(view.RemovePage(0));
    EXPECT_EQ(view.GetActivePage(), pages[2].get());
    EXPECT_EQ(view.GetActiveIndex(), 0);

    // A page object outlives its removal and can come back.
    ASSERT_TRUE(view.AddPage(pages[0].get()));
    EXPECT_EQ(view.GetPageIndex(pages[0].get()), 1);
    EXPECT_EQ(view.GetActivePage(), pages[2].get());

    while (view.GetPageCount() > 0) {
        ASSERT_TRUE(view.RemovePage(0));
    }
    EXPECT_EQ(view.GetActiveIndex(), -1);
    EXPECT_EQ(view.tabBar()->count(), 0);
    EXPECT_FALSE(view.RemovePage(0));
}

TEST_F(PropertyViewTest, KeyboardCyclesAndARefusingPageStays) {
    AddAll();
    QTest::keyClick(pages[0].get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 2);
    QTest::keyClick(pages[2].get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 0);
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 1);
    QTest::keyClick(&view, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.GetActiveIndex(), 0);

    pages[0]->refuseLeave = true;
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 0);
    view.tabBar()->setCurrentIndex(2);  // a tab click
    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_EQ(view.tabBar()->currentIndex(), 0);
    pages[0]->refuseLeave = false;
    view.tabBar()->setCurrentIndex(2);
    EXPECT_EQ(view.GetActiveIndex(), 2);
    EXPECT_TRUE(pages[2]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
}

TEST_F(PropertyViewTest, StretchedPagesFillTheViewOthersKeepTheirNaturalSize) {
    for (auto& p : pages) {
        p->setMinimumSize(120, 90);
    }
    AddAll();
    view.resize(500, 400);
    QTest::qWait(1);
    EXPECT_GT(pages[0]->width(), 300);
    EXPECT_GT(pages[0]->height(), 250);
    view.SetStretchPages(false);
    QTest::qWait(1);
    EXPECT_LT(pages[0]->width(), 200);
    EXPECT_GE(pages[0]->width(), 120);
    view.SetStretchPages(true);
    view.resize(60, 60);  // smaller than the page: the page keeps its size, the view scrolls
    QTest::qWait(1);
    EXPECT_GE(pages[0]->width(), 120);
    EXPECT_GE(pages[0]->height(), 90);
}

}  // namespace
}  // namespace guitest
