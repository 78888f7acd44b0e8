#include "document/CBackgroundJob.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>

#include "document/CCorvaneDoc.h"

namespace {

const QString kAbortQuestion = QStringLiteral("是否中止计算？");

// How much lower than the GUI thread the work runs (Linux nice steps). The
// kernels' own threads inherit it, so while the work keeps every core busy
// the GUI thread still gets the processor as soon as it has an event.
constexpr int kWorkerNiceness = 5;

void LowerThisThreadsPriority() {
    const auto tid = static_cast<id_t>(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno == 0) {
        ::setpriority(PRIO_PROCESS, tid, std::min(current + kWorkerNiceness, 19));
    }
}

}  // namespace

// Forwards the worker's progress to the document only when the percentage
// changes, so a kernel may report per row without flooding the event queue.
class CBackgroundJob::Sink : public corvane::ProgressSink {
public:
    Sink(CCorvaneDoc& doc, const corvane::CancelToken& token) : doc_(doc), token_(token) {}
    void SetProgress(int percent) override {
        percent = std::clamp(percent, 0, 100);
        if (last_.exchange(percent, std::memory_order_relaxed) != percent) {
            doc_.ReportProgress(percent);
        }
    }
    bool IsCancelled() const override { return token_.IsCancelled(); }
    void Reset() { last_.store(0, std::memory_order_relaxed); }

private:
    CCorvaneDoc& doc_;
    const corvane::CancelToken& token_;
    std::atomic<int> last_{0};
};

CBackgroundJob::CBackgroundJob(CCorvaneDoc& doc, QObject* parent)
    : QObject(parent), doc_(doc), sink_(std::make_unique<Sink>(doc, token_)) {}

CBackgroundJob::~CBackgroundJob() {
    if (worker_.joinable()) {
        token_.Cancel();
        worker_.join();
    }
    if (running_) {
        QCoreApplication::instance()->removeEventFilter(this);
        doc_.ReportProgress(0);
        doc_.ReleaseBusy();
    }
}

bool CBackgroundJob::Start(Work work) {
    if (running_) {
        return false;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    running_ = true;
    token_.Reset();
    sink_->Reset();
    doc_.HoldBusy();
    QCoreApplication::instance()->installEventFilter(this);
    worker_ = std::thread([this, work = std::move(work)] {
        LowerThisThreadsPriority();
        Delivery delivery;
        QString failure;
        try {
            delivery = work(*sink_);
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("内存不足");
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("未知错误");
        }
        // The destructor joins this thread before `this` goes away, and a
        // queued call to a destroyed object is dropped by Qt.
        QMetaObject::invokeMethod(
            this, [this, delivery = std::move(delivery), failure] { End(delivery, failure); },
            Qt::QueuedConnection);
    });
    return true;
}

void CBackgroundJob::End(Delivery delivery, const QString& failure) {
    if (worker_.joinable()) {
        worker_.join();
    }
    QCoreApplication::instance()->removeEventFilter(this);
    const bool completed = failure.isEmpty() && !token_.IsCancelled();
    if (completed && delivery) {
        delivery();
    }
    running_ = false;
    doc_.ReportProgress(0);
    doc_.ReleaseBusy();
    if (!failure.isEmpty()) {
        emit Failed(failure);
    }
    emit Finished(completed);
}

void CBackgroundJob::Cancel() {
    if (running_) {
        token_.Cancel();
        doc_.ReportProgress(0);
    }
}

bool CBackgroundJob::AskAbort() {
    if (!running_ || token_.IsCancelled()) {
        return false;
    }
    if (doc_.prompts().Ask(kAbortQuestion, CorvanePrompts::Buttons::YesNo) !=
        CorvanePrompts::Answer::Yes) {
        return false;
    }
    // The work may have finished while the question was open.
    if (!running_) {
        return false;
    }
    Cancel();
    return true;
}

bool CBackgroundJob::WaitForFinished(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (running_ && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (running_) {
            QThread::msleep(1);
        }
    }
    return !running_;
}

bool CBackgroundJob::eventFilter(QObject* watched, QEvent* event) {
    if (escCancels_ && running_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Every running job sees the key, and so does the widget with the
        // focus (a chart clears its marker on it).
        Cancel();
    }
    return QObject::eventFilter(watched, event);
}
