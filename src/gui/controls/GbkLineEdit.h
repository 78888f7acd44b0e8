#pragma once

#include <QLineEdit>

// A single-line edit for text that is stored in a fixed field of GBK bytes (a
// Chinese character takes two). The text never grows beyond `maxBytes` bytes
// of GBK: a character typed into a full field is refused, and a paste or an
// input-method phrase keeps only as much of its beginning as fits. A
// character that GBK cannot hold counts as the one byte it will be stored as.
class GbkLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // The text a 32-byte field of a project holds (names and descriptions of
    // the member and the zones): 31 bytes and the terminator.
    static constexpr int kNameFieldBytes = 31;

    explicit GbkLineEdit(int maxBytes, QWidget* parent = nullptr);

    int maxBytes() const { return maxBytes_; }
    // The text's length in GBK bytes.
    static int GbkLength(const QString& text);

private:
    int maxBytes_;
};
