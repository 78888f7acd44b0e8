#include "controls/IntegerField.h"

#include <QLineEdit>

#include "document/CorvanePrompts.h"

QString IntegerRangeText(int low, int high) {
    return QStringLiteral("请输入一个介于%1和%2之间的整数。").arg(low).arg(high);
}

bool ReadIntegerField(QLineEdit* edit, int low, int high, int& value, CorvanePrompts& prompts) {
    bool ok = false;
    const int read = edit->text().trimmed().toInt(&ok);
    if (!ok || read < low || read > high) {
        prompts.Message(ok ? IntegerRangeText(low, high) : QStringLiteral("请输入一个整数。"),
                        CorvanePrompts::Icon::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = read;
    return true;
}
