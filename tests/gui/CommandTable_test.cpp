#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QWidgetAction>
#include <set>

#include "GuiTestSupport.h"
#include "charts/CCorvaneView.h"

namespace guitest {
namespace {

// When a command can be chosen, in the states below.
enum class Rule { Always, Zones, ZonesNotBusy, CurrentZone, SelectedPoint, UndoStep };
enum class State { Empty, Zones, SelectedPoint, Busy, NoCurrentZone };

bool Expected(Rule rule, State state) {
    switch (rule) {
        case Rule::Always:
            return true;
        case Rule::Zones:
            return state != State::Empty;
        case Rule::ZonesNotBusy:
            return state != State::Empty && state != State::Busy;
        case Rule::CurrentZone:
            return state != State::Empty && state != State::NoCurrentZone;
        case Rule::SelectedPoint:
            return state == State::SelectedPoint || state == State::Busy;
        case Rule::UndoStep:
            // None of the states has made an edit (Undo_test covers the steps).
            return false;
    }
    return false;
}

struct Item {
    int id;
    const char* text;  // null: the text varies (recent files)
    QKeySequence key;
    Rule rule;
};

struct Menu {
    const char* title;
    std::vector<Item> items;
};

const QKeySequence kNone;

// The menus as the program's users know them, item by item.
const std::vector<Menu>& Menus() {
    static const std::vector<Menu> menus = {
        {"文件(&F)",
         {{32792, "打开(&O)...", QKeySequence(QStringLiteral("Ctrl+O")), Rule::Always},
          {32793, "保存(&S)", QKeySequence(QStringLiteral("Ctrl+S")), Rule::ZonesNotBusy},
          {32794, "另存为(&A)...", kNone, Rule::ZonesNotBusy},
          {32790, "选择保存(&E)", QKeySequence(QStringLiteral("Ctrl+L")), Rule::ZonesNotBusy},
          {32777, "生成Word报告(&W)", kNone, Rule::ZonesNotBusy},
          {32778, "生成Excel报表(&E)", kNone, Rule::ZonesNotBusy},
          {32811, "导出CSV(&C)...", kNone, Rule::ZonesNotBusy},
          {32812, "导入CSV(&I)...", kNone, Rule::Always},
          {32813, "导出到GIS(&G)...", kNone, Rule::CurrentZone},
          {57607, "打印(&P)...", QKeySequence(QStringLiteral("Ctrl+P")), Rule::Zones},
          {57609, "打印预览(&V)", kNone, Rule::Zones},
          {57606, "打印设置(&R)...", kNone, Rule::Always},
          {32798, "导出PDF(&E)...", kNone, Rule::ZonesNotBusy},
          {57616, nullptr, kNone, Rule::Always},
          {57617, nullptr, kNone, Rule::Always},
          {57618, nullptr, kNone, Rule::Always},
          {57619, nullptr, kNone, Rule::Always},
          {32795, "退出(&X)", kNone, Rule::Always}}},
        {"编辑(&E)",
         {{57643, "撤销(&U)", QKeySequence(QStringLiteral("Ctrl+Z")), Rule::UndoStep},
          {57644, "重做(&R)", QKeySequence(QStringLiteral("Ctrl+Y")), Rule::UndoStep},
          {32788, "编辑测点(&E)", kNone, Rule::SelectedPoint},
          {32786, "添加测点(&A)", kNone, Rule::CurrentZone},
          {32787, "删除测点(&R)", kNone, Rule::SelectedPoint}}},
        {"查看(&V)",
         {{59392, "工具栏(&T)", kNone, Rule::Always},
          {59393, "状态栏(&S)", kNone, Rule::Always},
          {32780, "测区列表(&W)", kNone, Rule::Always},
          {32785, "构件信息(&C)", kNone, Rule::Zones},
          {32771, "显示项(&D)", kNone, Rule::Always},
          {32810, "频率分布图(&F)", kNone, Rule::CurrentZone}}},
        {"工具(&T)",
         {{32779, "数据传输(&D)", kNone, Rule::Always},
          {32797, "保存位图(&B)", kNone, Rule::ZonesNotBusy},
          {32791, "判定标准...", kNone, Rule::Zones}}},
        {"帮助(&H)",
         {{57667, "帮助主题(&H)", kNone, Rule::Always},
          {57664, "关于本软件(&A)...", kNone, Rule::Always}}},
    };
    return menus;
}

// New is reached by its shortcut only.
const Item kNewProject{57600, "新建", QKeySequence(QStringLiteral("Ctrl+N")), Rule::Always};

// Commands that later parts of the program hand to the frame: until then
// they are disabled; once handled they follow their rule.
const std::set<int> kLaterCommands = {57667};

class CommandTableTest : public ShellTest {
protected:
    void EnterState(State state) {
        switch (state) {
            case State::Empty:
                break;
            case State::Zones:
                OpenSample();
                break;
            case State::SelectedPoint:
                doc()->SelectPoint(2);
                break;
            case State::Busy:
                doc()->SetBusy(true);
                break;
            case State::NoCurrentZone:
                doc()->SetBusy(false);
                project().currentZone = -1;
                frame()->UpdateCommandUi();
                break;
        }
    }
};

TEST_F(CommandTableTest, MenusAcceleratorsAndEnableRules) {
    std::vector<Item> all;
    const QList<QAction*> bar = frame()->menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(Menus().size()));
    for (std::size_t m = 0; m < Menus().size(); ++m) {
        const Menu& menu = Menus()[m];
        EXPECT_EQ(bar[static_cast<qsizetype>(m)]->text(), QString::fromUtf8(menu.title));
        std::vector<int> ids;
        for (QAction* a : bar[static_cast<qsizetype>(m)]->menu()->actions()) {
            if (!a->isSeparator()) {
                ids.push_back(a->data().toInt());
            }
        }
        std::vector<int> expectedIds;
        for (const Item& item : menu.items) {
            expectedIds.push_back(item.id);
            all.push_back(item);
        }
        EXPECT_EQ(ids, expectedIds) << menu.title;
    }
    all.push_back(kNewProject);
    for (const Item& item : all) {
        QAction* a = frame()->FindAction(item.id);
        ASSERT_NE(a, nullptr) << item.id;
        if (item.text) {
            EXPECT_EQ(a->text(), QString::fromUtf8(item.text)) << item.id;
        }
        EXPECT_EQ(a->shortcut(), item.key) << item.id;
        // A command of this part of the program never lacks its handler.
        EXPECT_EQ(frame()->HasCommandHandler(item.id), !kLaterCommands.contains(item.id))
            << item.id;
    }
    for (State state :
         {State::Empty, State::Zones, State::SelectedPoint, State::Busy, State::NoCurrentZone}) {
        EnterState(state);
        for (const Item& item : all) {
            // A hidden entry (an unused recent-file slot) cannot be chosen.
            QAction* a = frame()->FindAction(item.id);
            const bool expected =
                a->isVisible() && frame()->HasCommandHandler(item.id) && Expected(item.rule, state);
            EXPECT_EQ(a->isEnabled(), expected)
                << item.id << " in state " << static_cast<int>(state);
        }
    }
}

TEST_F(CommandTableTest, ToolBarButtonsInOrder) {
    QStringList seen;
    for (QAction* a : frame()->toolBar()->actions()) {
        if (a->isSeparator()) {
            seen << QStringLiteral("|");
        } else if (auto* w = qobject_cast<QWidgetAction*>(a); w || !a->data().isValid()) {
            QWidget* widget = frame()->toolBar()->widgetForAction(a);
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                seen << label->text();
            } else {
                seen << widget->objectName();
            }
        } else {
            seen << QString::number(a->data().toInt());
        }
    }
    const QStringList expected = {"32792",
                                  "32793",
                                  "32777",
                                  "32778",
                                  "32797",
                                  "|",
                                  "57606",
                                  "57609",
                                  "57607",
                                  "|",
                                  "32780",
                                  "|",
                                  "32779",
                                  "|",
                                  "       构件名称",
                                  "memberNameBox",
                                  "       构件描述",
                                  "memberDescBox",
                                  "|",
                                  "57664"};
    EXPECT_EQ(seen, expected);
}

TEST_F(CommandTableTest, TabCaptionsOfTheSixDisplayItems) {
    frame()->chartView()->BuildTabSet({true, true, true, true, true, true});
    QStringList captions;
    for (int i = 0; i < frame()->chartView()->tabBar()->count(); ++i) {
        captions << frame()->chartView()->tabBar()->tabText(i);
    }
    const QStringList expected = {"数据阵列",     "数据图标",   "数据色谱",
                                  "电位等值线图", "等值区色谱", "模拟化色谱"};
    EXPECT_EQ(captions, expected);
}

// Every button has its own picture, and the window its own icon, all from
// the program itself (no theme, nothing installed).
TEST_F(CommandTableTest, ToolBarPicturesAreDistinctAndTheWindowIconIsTheProgramsOwn) {
    auto pixels = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    std::vector<std::pair<int, QImage>> seen;
    for (QAction* a : frame()->toolBar()->actions()) {
        if (a->isSeparator() || !a->data().isValid()) {
            continue;
        }
        const QImage image = pixels(a->icon());
        ASSERT_FALSE(image.isNull()) << a->data().toInt();
        for (const auto& [id, other] : seen) {
            EXPECT_NE(image, other) << a->data().toInt() << " looks like " << id;
        }
        seen.emplace_back(a->data().toInt(), image);
    }
    EXPECT_EQ(seen.size(), 11u);
    const QImage own = pixels(QIcon(QStringLiteral(":/icons/corvane.svg")));
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(pixels(frame()->windowIcon()), own);
    EXPECT_EQ(pixels(QApplication::windowIcon()), own);
}

}  // namespace
}  // namespace guitest
