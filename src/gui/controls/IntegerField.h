#pragma once

#include <QString>

class QLineEdit;
class CorvanePrompts;

// Reads a whole number in low..high from `text`. On a failure returns false
// and puts into `problem` (when given) the message that tells the user what
// is accepted.
bool ParseIntegerInRange(const QString& text, int low, int high, int& value,
                         QString* problem = nullptr);

// Reads a whole number from an edit and checks its range, as dialog data
// exchange does: on a failure the user is told the accepted range, the edit
// gets the focus with its text selected, and false is returned.
bool ReadIntegerField(QLineEdit* edit, int low, int high, int& value, CorvanePrompts& prompts);

// "请输入一个介于 low 和 high 之间的整数。"
QString IntegerRangeText(int low, int high);
