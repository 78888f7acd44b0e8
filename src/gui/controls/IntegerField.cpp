#include "controls/IntegerField.h"

#include <QLineEdit>

#include "document/CorvanePrompts.h"

QString IntegerRangeText(int low, int high) {
    return QStringLiteral("请输入一个介于%1和%2之间的整数。").arg(low).arg(high);
}

bool ParseIntegerInRange(const QString& text, int low, int high, int& value, QString* problem) {
    bool ok = false;
    const int read = text.trimmed().toInt(&ok);
    if (!ok || read < low || read > high) {
        if (problem) {
            *problem = ok ? IntegerRangeText(low, high) : QStringLiteral("请输入一个整数。");
        }
        return false;
    }
    value = read;
    return true;
}

bool ReadIntegerField(QLineEdit* edit, int low, int high, int& value, CorvanePrompts& prompts) {
    QString problem;
    if (!ParseIntegerInRange(edit->text(), low, high, value, &problem)) {
        prompts.Message(problem, CorvanePrompts::Icon::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}
