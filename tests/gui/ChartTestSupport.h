#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <algorithm>
#include <functional>
#include <vector>

#include "GuiTestSupport.h"
#include "app/CommandIds.h"
#include "charts/CChartPage.h"
#include "charts/CCorvaneView.h"
#include "charts/CDrawView.h"
#include "charts/CDrawViewM.h"
#include "charts/DlgSetDisp.h"
#include "charts/DlgSubMess.h"
#include "controls/ModalRunner.h"

namespace guitest {

using corvane::DisplayItem;

// The program with its charts: dialogs and menus are answered by the test,
// and every dialog or menu the program opens is recorded.
class ChartTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modal::SetDialogHandler([this](QDialog& d) -> int {
            dialogs.push_back(d.windowTitle());
            if (dialogAnswers.empty()) {
                ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
                return QDialog::Rejected;
            }
            auto answer = std::move(dialogAnswers.front());
            dialogAnswers.erase(dialogAnswers.begin());
            return answer(d);
        });
        modal::SetMenuHandler([this](QMenu& m) -> QAction* {
            std::vector<int> ids;
            for (QAction* a : m.actions()) {
                if (!a->isSeparator()) {
                    ids.push_back(a->data().toInt());
                }
            }
            menus.push_back(ids);
            for (QAction* a : m.actions()) {
                if (menuChoice != 0 && a->data().toInt() == menuChoice) {
                    return a;
                }
            }
            return nullptr;
        });
    }
    void TearDown() override {
        modal::SetDialogHandler({});
        modal::SetMenuHandler({});
        ShellTest::TearDown();
    }

    // Answers the next dialog, which must be a D.
    template <typename D>
    void OnDialog(std::function<int(D&)> answer) {
        dialogAnswers.push_back([answer](QDialog& d) {
            auto* typed = dynamic_cast<D*>(&d);
            if (typed == nullptr) {
                ADD_FAILURE() << "another dialog than expected: " << d.windowTitle().toStdString();
                return static_cast<int>(QDialog::Rejected);
            }
            return answer(*typed);
        });
    }

    // The display-items command with these items ticked.
    void ShowItems(std::initializer_list<DisplayItem> items) {
        OnDialog<DlgSetDisp>([items](DlgSetDisp& d) {
            for (DisplayItem item : corvane::kAllDisplayItems) {
                d.checkBox(item)->setChecked(std::find(items.begin(), items.end(), item) !=
                                             items.end());
            }
            return static_cast<int>(QDialog::Accepted);
        });
        ASSERT_TRUE(frame()->ExecuteCommand(cmd::kDisplayItems));
    }

    CCorvaneView* view() const { return frame()->chartView(); }
    CChartPage* Page(DisplayItem item) const { return view()->itemPage(item); }
    CDrawViewM* Frame(DisplayItem item) const { return Page(item)->chartFrame(); }
    CDrawView* Chart(DisplayItem item) const { return Frame(item)->chart(); }
    void Activate(DisplayItem item) {
        ASSERT_TRUE(view()->SetActivePage(Page(item)) || view()->GetActivePage() == Page(item));
        QTest::qWait(20);
    }
    std::vector<QString> TabTexts() const {
        std::vector<QString> t;
        for (int i = 0; i < view()->tabBar()->count(); ++i) {
            t.push_back(view()->tabBar()->tabText(i));
        }
        return t;
    }
    // A point of the chart (chart coordinates) on the chart's viewport.
    static QPoint At(CDrawView* chart, int x, int y) {
        return QPoint(x, y) - chart->scrollPosition();
    }

    std::vector<std::function<int(QDialog&)>> dialogAnswers;
    std::vector<QString> dialogs;
    std::vector<std::vector<int>> menus;
    int menuChoice = 0;
};

}  // namespace guitest
