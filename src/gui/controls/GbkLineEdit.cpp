#include "controls/GbkLineEdit.h"

#include <QValidator>
#include <algorithm>

#include "text/GbkText.h"

namespace {

int CharBytes(const QString& text, qsizetype at, qsizetype length) {
    if (length == 1 && text.at(at).unicode() < 0x80) {
        return 1;
    }
    return static_cast<int>(corvane::Utf8ToGbk(text.mid(at, length).toStdString()).size());
}

// How many QChars the character ending at `end` takes (a surrogate pair is two).
qsizetype CharBefore(const QString& text, qsizetype end) {
    return end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2
                                                                                               : 1;
}

// The line edit puts a validator's changed text in place of the edited one,
// with the validator's cursor: the cut happens as the user types or pastes.
class GbkByteLimit : public QValidator {
public:
    GbkByteLimit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int& pos) const override {
        int bytes = GbkLineEdit::GbkLength(input);
        // What was typed or pasted last ends at the cursor: drop it from its
        // end until the text fits, so the beginning of a paste is kept.
        qsizetype at = std::clamp<qsizetype>(pos, 0, input.size());
        while (bytes > maxBytes_ && at > 0) {
            const qsizetype n = CharBefore(input, at);
            bytes -= CharBytes(input, at - n, n);
            input.remove(at - n, n);
            at -= n;
        }
        while (bytes > maxBytes_ && !input.isEmpty()) {
            const qsizetype n = CharBefore(input, input.size());
            bytes -= CharBytes(input, input.size() - n, n);
            input.chop(n);
        }
        pos = static_cast<int>(std::min(at, input.size()));
        return Acceptable;
    }

private:
    int maxBytes_;
};

}  // namespace

GbkLineEdit::GbkLineEdit(int maxBytes, QWidget* parent) : QLineEdit(parent), maxBytes_(maxBytes) {
    setValidator(new GbkByteLimit(maxBytes, this));
}

int GbkLineEdit::GbkLength(const QString& text) {
    return static_cast<int>(corvane::Utf8ToGbk(text.toStdString()).size());
}
