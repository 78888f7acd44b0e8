#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/CCorvaneApp.h"
#include "app/CMainFrame.h"
#include "document/CCorvaneDoc.h"
#include "document/CorvanePrompts.h"
#include "document/DlgCompMess.h"
#include "document/DlgCriteria.h"
#include "document/DlgNewPoint.h"
#include "reports/DocumentOpener.h"

namespace guitest {

// The one QApplication of the test program, made by GuiEnvironment_test.cpp
// before the first test and destroyed after the last one (a QApplication
// destroyed after main() returns crashes in Qt's exit routines).
QApplication& App();

inline QString Example(const char* name) {
    return QStringLiteral(CORVANE_EXAMPLES_DIR "/") + QString::fromUtf8(name);
}

// Answers the document's questions from a script and records what was asked.
// The point and member dialogs are the real dialogs, filled in by the test's
// handler and accepted or rejected without ever running modally.
class ScriptedPrompts : public CorvanePrompts {
public:
    std::deque<Answer> answers;
    std::vector<QString> questions;
    // Every message's text, captioned or not.
    std::vector<QString> messages;
    struct Captioned {
        QString caption;
        QString text;
        Icon icon;
    };
    std::vector<Captioned> captioned;
    std::deque<QString> fileNames;
    std::vector<QString> fileCaptions;
    std::vector<QString> fileDefaults;  // the names the save dialogs proposed
    // Fills the dialog and returns true for OK, false for Cancel.
    std::deque<std::function<bool(DlgNewPoint&)>> pointDialogs;
    std::vector<PointDialogData> pointDialogOpenedWith;
    std::function<bool(DlgCompMess&)> memberDialog;
    // Fills the criteria dialog and returns true for OK (the dialog's own
    // accept runs, so an invalid table is refused as the user sees it).
    std::function<bool(DlgCriteria&)> criteriaDialog;

    Answer Ask(const QString& text, Buttons) override {
        questions.push_back(text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Answer::Cancel;
        }
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void Message(const QString& text, Icon) override { messages.push_back(text); }
    void CaptionedMessage(const QString& caption, const QString& text, Icon icon) override {
        messages.push_back(text);
        captioned.push_back({caption, text, icon});
    }
    QString OpenFileName(const QString& caption, const QString&) override {
        return NextFile(caption);
    }
    QString SaveFileName(const QString& caption, const QString& defaultName, const QString&,
                         const QString&, bool) override {
        fileDefaults.push_back(defaultName);
        return NextFile(caption);
    }
    bool RunPointDialog(PointDialogData& data) override {
        pointDialogOpenedWith.push_back(data);
        if (pointDialogs.empty()) {
            ADD_FAILURE() << "unexpected point dialog";
            return false;
        }
        auto fill = std::move(pointDialogs.front());
        pointDialogs.pop_front();
        DlgNewPoint dialog(data, *this);
        if (!fill(dialog)) {
            dialog.reject();
            return false;
        }
        dialog.accept();
        if (dialog.result() != QDialog::Accepted) {
            return false;
        }
        data = dialog.Data();
        return true;
    }
    bool RunMemberDialog(corvane::MemberInfo& member) override {
        DlgCompMess dialog(member);
        if (!memberDialog || !memberDialog(dialog)) {
            return false;
        }
        member = dialog.Result();
        return true;
    }
    bool RunCriteriaDialog(CriteriaDialogData& data) override {
        DlgCriteria dialog(data, *this);
        if (!criteriaDialog || !criteriaDialog(dialog)) {
            return false;
        }
        dialog.accept();
        if (dialog.result() != QDialog::Accepted) {
            return false;
        }
        data = dialog.Result();
        return true;
    }

private:
    QString NextFile(const QString& caption) {
        fileCaptions.push_back(caption);
        if (fileNames.empty()) {
            return QString();
        }
        QString f = fileNames.front();
        fileNames.pop_front();
        return f;
    }
};

// Records the reports the program would open in the desktop's applications.
class RecordingOpener : public DocumentOpener {
public:
    std::vector<QString> opened;
    void Open(const QString& path) override { opened.push_back(path); }
};

// Replaces an edit's text as a user would: select all, type.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    // keyClicks takes Latin-1 only; other characters arrive as text events.
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// A mouse click on a row of a list, as a user makes it.
inline void ClickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

// A point dialog handler that types the values and presses OK.
inline std::function<bool(DlgNewPoint&)> EnterPoint(int potential, int x, int y) {
    return [=](DlgNewPoint& d) {
        TypeInto(d.potentialEdit(), QString::number(potential));
        TypeInto(d.xEdit(), QString::number(x));
        TypeInto(d.yEdit(), QString::number(y));
        return true;
    };
}

// The program with scripted prompts and its main window shown offscreen.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // The program's settings files go to a temporary folder of this test
        // alone, empty at its start.
        savedTmpDir_ = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tmp")));
        qputenv("TMPDIR", (dir.path() + QStringLiteral("/tmp")).toUtf8());
        StartShell();
    }
    void StartShell() {
        shell = std::make_unique<CCorvaneApp>(&prompts, &opener);
        ASSERT_TRUE(shell->InitInstance({QStringLiteral("corvane")}, false));
        frame()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
        // Focus changes (which apply edits and commit ticks) need an active window.
        frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    }
    void TearDown() override {
        // Nothing may be left to ask when the window goes.
        doc()->SetBusy(false);
        doc()->SetModifiedFlag(false);
        shell.reset();
        if (savedTmpDir_.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", savedTmpDir_);
        }
    }
    // Lets the charts' computations finish (the document is busy until then).
    void WaitIdle(int timeoutMs = 120000) {
        QElapsedTimer timer;
        timer.start();
        while (doc()->busy() && timer.elapsed() < timeoutMs) {
            QTest::qWait(5);
        }
        QCoreApplication::processEvents();
        ASSERT_FALSE(doc()->busy()) << "the charts did not finish";
    }
    // The temporary folder the program sees.
    QString TmpDir() const { return dir.path() + QStringLiteral("/tmp"); }
    CMainFrame* frame() const { return shell->mainFrame(); }
    CCorvaneDoc* doc() const { return shell->document(); }
    corvane::Project& project() const { return doc()->project(); }
    void OpenSample(const char* name = "bridge-deck.xsy") {
        ASSERT_TRUE(doc()->OpenDocumentFile(Example(name)));
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    RecordingOpener opener;
    std::unique_ptr<CCorvaneApp> shell;

private:
    QByteArray savedTmpDir_;
};

}  // namespace guitest
