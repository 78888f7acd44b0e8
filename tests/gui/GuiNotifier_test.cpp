#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "GuiTestSupport.h"
#include "document/CGuiNotifier.h"

namespace guitest {
namespace {

// Shows each message the way a message box does: inside an event loop of
// its own, which runs whatever else arrives meanwhile.
class ModalPrompts : public ScriptedPrompts {
public:
    std::vector<QString> log;
    std::atomic<bool> showing{false};
    Qt::HANDLE shownOn = nullptr;

    void CaptionedMessage(const QString& caption, const QString& text, Icon icon) override {
        ScriptedPrompts::CaptionedMessage(caption, text, icon);
        log.push_back(showing ? QStringLiteral("on top: ") + text : text);
        const bool outer = !showing.exchange(true);
        shownOn = QThread::currentThreadId();
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        if (outer) {
            showing = false;
        }
    }
};

void ProcessEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

TEST(GuiNotifier, WorkerMessagesAreShownOneAfterTheOtherOnTheGuiThreadBeforeAPostedStep) {
    App();
    ModalPrompts prompts;
    CGuiNotifier notifier(prompts);

    // A worker is not held up: the GUI thread runs no event loop while it
    // notifies, and nothing is shown off the GUI thread.
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        notifier.Notify("DEBUG372", "first", corvane::NotifyIcon::Error);
        notifier.Post([&] { prompts.log.push_back(QStringLiteral("end")); });
        workerDone = true;
    });
    for (int i = 0; i < 2000 && !workerDone; ++i) {
        QThread::msleep(1);
    }
    EXPECT_TRUE(workerDone) << "the worker waited for its message to be shown";
    EXPECT_TRUE(prompts.log.empty());
    worker.join();
    ProcessEventsUntil([&] { return prompts.log.size() >= 2; });
    EXPECT_EQ(prompts.log, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("end")}));
    EXPECT_EQ(prompts.shownOn, QThread::currentThreadId());
    ASSERT_EQ(prompts.captioned.size(), 1u);
    EXPECT_EQ(prompts.captioned[0].caption, QStringLiteral("DEBUG372"));
    EXPECT_EQ(prompts.captioned[0].icon, CorvanePrompts::Icon::Error);

    // A message that comes while another is on screen waits for it, and the
    // step posted after it waits for both.
    prompts.log.clear();
    std::thread late([&] {
        while (!prompts.showing) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        notifier.Notify("Halvik", "second", corvane::NotifyIcon::Information);
        notifier.Post([&] { prompts.log.push_back(QStringLiteral("end")); });
    });
    notifier.Notify("Halvik", "first", corvane::NotifyIcon::Warning);
    late.join();
    ProcessEventsUntil([&] { return prompts.log.size() >= 3; });
    EXPECT_EQ(prompts.log, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second"),
                                                 QStringLiteral("end")}));
}

}  // namespace
}  // namespace guitest
