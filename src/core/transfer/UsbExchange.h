#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Notifier.h"
#include "platform/Progress.h"
#include "transfer/Ch375Device.h"
#include "transfer/TransferFile.h"

namespace corvane {

// Reads the instrument's zone directory and point data over the CH375 chip
// into the transferred-data file, on a worker thread, block by block.
//
// The owner calls Start(); the worker reports through the notifier (from the
// worker thread: a GUI notifier must hand the message to its own thread) and
// calls `onEnd` once when it has finished, also after a broken exchange; the
// owner then ends its wait and joins with Finish(). Cancel() breaks the
// exchange off and waits for the worker, so the owner never goes away under
// it; destruction cancels. An owner that must not wait (a GUI thread) calls
// RequestCancel() and joins once `onEnd` has come.
//
// The file is left for the import after the exchange has ended, also after a
// broken one (the import judges what stands). It is removed when the
// exchange was cancelled, and when a write to it failed: the user is then
// told the write error instead of "传输完成", and FileFailed() says that
// there is nothing to import.
class UsbExchange {
public:
    // The hello's answer is read at most this often: as many answers of a
    // wrong length stop the exchange.
    static constexpr int kHelloAttempts = 5;

    UsbExchange(Ch375Device& device, Notifier& notifier, std::string filePath = TransferFilePath());
    ~UsbExchange();
    UsbExchange(const UsbExchange&) = delete;
    UsbExchange& operator=(const UsbExchange&) = delete;

    // Creates the file, opens the device and starts the worker. On a start
    // failure the user has been told and false is returned.
    bool Start(std::function<void()> onEnd = {});
    // Waits up to `timeout` for the worker's end; true when it has ended (the
    // worker is then joined).
    bool WaitForEnd(std::chrono::milliseconds timeout);
    // Joins a worker that has signalled its end.
    void Finish();
    // Aborts pending reads and writes and waits for the worker.
    void Cancel();
    // Aborts pending reads and writes without waiting: the worker ends soon
    // after and calls `onEnd` as always.
    void RequestCancel();

    // Progress of the saving (0..100, from the worker thread; 0 again at the
    // end); a sink that reports a cancel breaks the exchange off like Cancel().
    // Set before Start().
    void SetProgressSink(ProgressSink* sink) { progress_ = sink; }
    // Called from the worker thread after every block saved into the file,
    // with the blocks saved so far and the blocks the directory announced.
    // Set before Start().
    void SetBlockProgress(std::function<void(int saved, int announced)> hook) {
        blockProgress_ = std::move(hook);
    }

    bool WorkerRunning() const { return workerRunning_.load(); }
    // After the end: writing the file failed, so it is not to be imported.
    bool FileFailed() const { return fileFailed_.load(); }
    const std::string& FilePath() const { return filePath_; }

    // The worker's body: the exchange's state machine.
    void UsbExchangeThread();
    // Releases the device when it is open: aborts a running worker's
    // transfers, closes the handles and the device.
    void CloseUsbDevice();

private:
    void Tell(const char* text, NotifyIcon icon, bool deviceCaption);
    bool Send(const std::uint8_t* packet, std::size_t size);
    bool Receive(std::uint8_t* buffer, std::size_t& length);
    bool Cancelled() const;
    // Appends to the file; on failure tells the user and removes the file.
    bool Save(const std::uint8_t* data, std::size_t size);
    // Tells the user why the file could not be written and removes it.
    void OnFileWriteFailed();

    Ch375Device& device_;
    Notifier& notifier_;
    std::string filePath_;
    TransferFile file_;
    std::function<void()> onEnd_;
    ProgressSink* progress_ = nullptr;
    std::function<void(int, int)> blockProgress_;
    std::thread worker_;

    std::mutex mutex_;  // guards deviceOpen_ and the device's open/close/abort calls
    bool deviceOpen_ = false;
    bool handlesOpen_ = false;
    const int deviceIndex_ = 0;
    std::atomic<bool> workerRunning_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> fileFailed_{false};

    std::mutex endMutex_;
    std::condition_variable endSignal_;
    bool ended_ = false;
};

}  // namespace corvane
