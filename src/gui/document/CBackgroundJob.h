#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/Progress.h"

class CCorvaneDoc;

// Runs one long computation (gridding, colouring, a report, a transfer's
// import) on a worker thread while the program stays responsive, and owns the
// protocol around it:
// - the document is busy from Start until the result has been delivered, so
//   data-changing commands are inert and closing asks first;
// - progress 0..100 reaches the status bar through the document (queued, from
//   the worker), and 0 again at the end, whatever the end was;
// - Esc anywhere in the program, or Yes to "是否中止计算？" (AskAbort), cancels:
//   the worker sees the token at its next poll and its result is dropped;
// - the result is handed over on the GUI thread, and only when the work
//   completed; a cancelled or failed job stores nothing.
//
// The worker runs at a lower priority than the GUI thread (and so do the
// threads the work starts), so the program answers at once even while the
// work keeps every core busy.
//
// Threads: Start, Cancel, AskAbort, the delivery and the destructor run on the
// GUI thread; the work function alone runs on the worker and touches nothing
// but what it captured and the ProgressSink it is given. The destructor
// cancels and joins, so a job never outlives what its work captured by
// reference when it is a member of the owner of that data.
class CBackgroundJob : public QObject {
    Q_OBJECT
public:
    // What the worker hands back: called on the GUI thread after the work
    // completed (never after a cancel). May be empty when there is nothing to
    // store.
    using Delivery = std::function<void()>;
    using Work = std::function<Delivery(corvane::ProgressSink&)>;

    explicit CBackgroundJob(CCorvaneDoc& doc, QObject* parent = nullptr);
    ~CBackgroundJob() override;

    // Starts `work` on a worker thread. False when this job is still running.
    // An exception thrown by the work (out of memory among them) ends the job
    // with Failed(reason) instead of terminating the program.
    bool Start(Work work);

    // Typed form: `compute` runs on the worker and returns its result, or
    // nothing when it gave up; `store` gets the result on the GUI thread.
    template <typename Result>
    bool Start(std::function<std::optional<Result>(corvane::ProgressSink&)> compute,
               std::function<void(Result&)> store) {
        return Start([compute = std::move(compute),
                      store = std::move(store)](corvane::ProgressSink& sink) -> Delivery {
            auto result = std::make_shared<std::optional<Result>>(compute(sink));
            if (!result->has_value()) {
                return {};
            }
            return [result, store] { store(**result); };
        });
    }

    bool IsRunning() const { return running_; }
    // Asks the worker to stop; the job ends (Finished(false)) once it has.
    void Cancel();
    // While running, asks "是否中止计算？"; Yes cancels. True when it cancelled.
    bool AskAbort();
    // Whether Esc pressed anywhere in the program cancels (default true).
    void SetEscCancels(bool on) { escCancels_ = on; }
    // Processes events until the job has ended or `timeoutMs` passed; true
    // when it has ended. For callers that must finish before going on.
    bool WaitForFinished(int timeoutMs);

signals:
    // After the delivery (completed) or after a cancel or failure (not).
    void Finished(bool completed);
    // The work threw: the reason in the user's language.
    void Failed(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Sink;
    void End(Delivery delivery, const QString& failure);

    CCorvaneDoc& doc_;
    corvane::CancelToken token_;
    std::unique_ptr<Sink> sink_;
    std::thread worker_;
    bool running_ = false;
    bool escCancels_ = true;
};
