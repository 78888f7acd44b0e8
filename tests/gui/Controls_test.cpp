#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

#include "GuiTestSupport.h"
#include "controls/GbkLineEdit.h"

namespace guitest {
namespace {

// What a user gets into a byte-limited field by typing, pasting and an input
// method's phrase: never more than the limit, the beginning of the new text
// kept, the text around it untouched.
TEST(GbkLineEditTest, TypingPastingAndInputMethodStopAtTheByteLimit) {
    App();
    const QString he(QChar(0x6865));  // 何, two bytes
    enum class How { Type, Paste, InputMethod };
    struct Case {
        const char* what;
        int limit;
        QString before;
        int cursor;
        How how;
        QString input;
        QString expected;
        int expectedCursor;
    };
    const Case cases[] = {
        {"40 bytes typed into 31", 31, QString(), 0, How::Type,
         QStringLiteral("abcdefghijkl") + QString(14, he[0]),
         QStringLiteral("abcdefghijkl") + QString(9, he[0]), 21},
        {"paste in the middle keeps its beginning", 5, QStringLiteral("ab"), 1, How::Paste,
         QStringLiteral("测试X"), QStringLiteral("a测b"), 2},
        {"an input-method phrase", 5, QString(), 0, How::InputMethod, QStringLiteral("测试测试"),
         QStringLiteral("测试"), 2},
        {"a character GBK lacks counts as its one stored byte", 2, QStringLiteral("a"), 1,
         How::InputMethod, QStringLiteral("\U0001F600\U0001F600"), QStringLiteral("a\U0001F600"),
         3},
        {"within the limit nothing is cut", 100, QStringLiteral("测区"), 2, How::Paste,
         QStringLiteral("描述"), QStringLiteral("测区描述"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GbkLineEdit edit(c.limit);
        edit.setText(c.before);
        edit.setCursorPosition(c.cursor);
        switch (c.how) {
            case How::Type:
                for (QChar ch : c.input) {
                    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(ch),
                                        Qt::NoModifier);
                }
                break;
            case How::Paste:
                QApplication::clipboard()->setText(c.input);
                edit.paste();
                break;
            case How::InputMethod: {
                QInputMethodEvent commit;
                commit.setCommitString(c.input);
                QApplication::sendEvent(&edit, &commit);
                break;
            }
        }
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_EQ(edit.cursorPosition(), c.expectedCursor);
        EXPECT_LE(GbkLineEdit::GbkLength(edit.text()), c.limit);
    }
}

}  // namespace
}  // namespace guitest
