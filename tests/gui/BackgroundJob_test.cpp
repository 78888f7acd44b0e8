#include <sys/resource.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <new>
#include <stdexcept>

#include "GuiTestSupport.h"
#include "document/CBackgroundJob.h"

namespace guitest {
namespace {

using Answer = CorvanePrompts::Answer;

// Work that reports progress and polls the token until released or cancelled.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> sawCancel{false};
};

CBackgroundJob::Work WaitingWork(Gate& gate, int& delivered, Qt::HANDLE& deliveredOn) {
    return
        [&gate, &delivered, &deliveredOn](corvane::ProgressSink& sink) -> CBackgroundJob::Delivery {
            for (int i = 0; !gate.open.load(); ++i) {
                if (sink.IsCancelled()) {
                    gate.sawCancel = true;
                    return [&delivered] { ++delivered; };
                }
                sink.SetProgress(i % 100);
                QThread::msleep(1);
            }
            return [&delivered, &deliveredOn] {
                ++delivered;
                deliveredOn = QThread::currentThreadId();
            };
        };
}

class BackgroundJobTest : public ShellTest {
protected:
    std::vector<int> ProgressSeen(QSignalSpy& spy) {
        std::vector<int> values;
        for (const auto& args : spy) {
            values.push_back(args.at(0).toInt());
        }
        return values;
    }
};

TEST_F(BackgroundJobTest, CompletedWorkIsDeliveredOnTheGuiThreadWhileTheDocumentIsBusy) {
    OpenSample();
    CBackgroundJob job(*doc());
    QSignalSpy progress(doc(), &CCorvaneDoc::ProgressChanged);
    QSignalSpy finished(&job, &CBackgroundJob::Finished);
    Gate gate;
    int delivered = 0;
    Qt::HANDLE deliveredOn = nullptr;
    ASSERT_TRUE(job.Start(WaitingWork(gate, delivered, deliveredOn)));
    EXPECT_TRUE(doc()->busy());
    EXPECT_FALSE(job.Start(WaitingWork(gate, delivered, deliveredOn))) << "one run at a time";
    // Data commands are inert meanwhile.
    EXPECT_FALSE(doc()->CanStore());
    QTest::qWait(30);
    gate.open = true;
    ASSERT_TRUE(job.WaitForFinished(5000));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(deliveredOn, QThread::currentThreadId());
    EXPECT_FALSE(doc()->busy());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    const std::vector<int> seen = ProgressSeen(progress);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 0) << "progress returns to 0 at the end";
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]) << "only changes are forwarded";
    }
}

TEST_F(BackgroundJobTest, EscAndAbortQuestionCancelAndNothingIsDelivered) {
    OpenSample();
    CBackgroundJob job(*doc());
    Gate gate;
    int delivered = 0;
    Qt::HANDLE deliveredOn = nullptr;

    // Esc pressed in the main window.
    ASSERT_TRUE(job.Start(WaitingWork(gate, delivered, deliveredOn)));
    QTest::keyClick(frame(), Qt::Key_Escape);
    ASSERT_TRUE(job.WaitForFinished(1000));
    EXPECT_TRUE(gate.sawCancel);
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(doc()->busy());

    // "是否中止计算？" answered No goes on, Yes stops.
    gate.sawCancel = false;
    ASSERT_TRUE(job.Start(WaitingWork(gate, delivered, deliveredOn)));
    prompts.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(job.AskAbort());
    QTest::qWait(20);
    EXPECT_TRUE(job.IsRunning());
    EXPECT_TRUE(job.AskAbort());
    ASSERT_TRUE(job.WaitForFinished(1000));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(prompts.questions, std::vector<QString>(2, QStringLiteral("是否中止计算？")));
    EXPECT_FALSE(job.AskAbort()) << "nothing to ask when nothing runs";
}

TEST_F(BackgroundJobTest, ThrowingWorkFailsWithItsReasonInsteadOfTerminating) {
    CBackgroundJob job(*doc());
    QSignalSpy failed(&job, &CBackgroundJob::Failed);
    QSignalSpy finished(&job, &CBackgroundJob::Finished);
    const struct {
        std::function<void()> thrower;
        QString reason;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, QStringLiteral("内存不足")},
        {[] { throw std::runtime_error("磁盘已满"); }, QStringLiteral("磁盘已满")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(job.Start([&c](corvane::ProgressSink&) -> CBackgroundJob::Delivery {
            c.thrower();
            return {};
        }));
        ASSERT_TRUE(job.WaitForFinished(1000));
        ASSERT_FALSE(failed.isEmpty());
        EXPECT_EQ(failed.takeLast().at(0).toString(), c.reason);
        EXPECT_FALSE(finished.takeLast().at(0).toBool());
        EXPECT_FALSE(doc()->busy());
    }
}

TEST_F(BackgroundJobTest, TypedResultsAndTwoJobsHoldTheDocumentBusyTogether) {
    CBackgroundJob first(*doc());
    CBackgroundJob second(*doc());
    Gate gate;
    int stored = 0;
    auto compute = [&gate](corvane::ProgressSink&) -> std::optional<int> {
        while (!gate.open) {
            QThread::msleep(1);
        }
        return 42;
    };
    ASSERT_TRUE(first.Start<int>(compute, [&](int& v) { stored += v; }));
    ASSERT_TRUE(second.Start<int>([](corvane::ProgressSink&) -> std::optional<int> { return {}; },
                                  [&](int&) { ADD_FAILURE() << "no result, nothing stored"; }));
    ASSERT_TRUE(second.WaitForFinished(1000));
    EXPECT_TRUE(doc()->busy()) << "the first job still runs";
    gate.open = true;
    ASSERT_TRUE(first.WaitForFinished(1000));
    EXPECT_EQ(stored, 42);
    EXPECT_FALSE(doc()->busy());
}

TEST_F(BackgroundJobTest, TheWorkAndItsThreadsRunBelowTheGuiThread) {
    CBackgroundJob job(*doc());
    const int gui = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    int worker = gui, spawned = gui;
    ASSERT_TRUE(job.Start<int>(
        [&](corvane::ProgressSink&) -> std::optional<int> {
            worker = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
            std::thread([&] {
                spawned = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
            }).join();
            return 0;
        },
        [](int&) {}));
    ASSERT_TRUE(job.WaitForFinished(5000));
    EXPECT_GT(worker, gui);
    EXPECT_EQ(spawned, worker);
}

TEST_F(BackgroundJobTest, DestroyingARunningJobCancelsJoinsAndReleasesTheDocument) {
    Gate gate;
    int delivered = 0;
    Qt::HANDLE deliveredOn = nullptr;
    {
        CBackgroundJob job(*doc());
        ASSERT_TRUE(job.Start(WaitingWork(gate, delivered, deliveredOn)));
        QTest::qWait(10);
    }
    EXPECT_TRUE(gate.sawCancel);
    QTest::qWait(20);  // a completion already queued must not arrive anywhere
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(doc()->busy());
}

}  // namespace
}  // namespace guitest
