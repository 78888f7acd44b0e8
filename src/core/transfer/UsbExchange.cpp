#include "transfer/UsbExchange.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "transfer/InstrumentImage.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

constexpr std::size_t kBlock = InstrumentImage::kBlockSize;

}  // namespace

UsbExchange::UsbExchange(Ch375Device& device, Notifier& notifier, std::string filePath)
    : device_(device), notifier_(notifier), filePath_(std::move(filePath)) {}

UsbExchange::~UsbExchange() {
    Cancel();
}

void UsbExchange::Tell(const char* text, NotifyIcon icon, bool deviceCaption) {
    // After a cancel the user asked for the end; failures caused by the
    // abort are not news.
    if (Cancelled()) {
        return;
    }
    notifier_.Notify(deviceCaption ? kUsbCaption : kAppCaption, text, icon);
}

bool UsbExchange::Start(std::function<void()> onEnd) {
    Cancel();
    {
        std::lock_guard lock(mutex_);
        deviceOpen_ = false;
        handlesOpen_ = false;
    }
    workerRunning_ = false;
    cancelled_ = false;
    fileFailed_ = false;
    {
        std::lock_guard lock(endMutex_);
        ended_ = false;
    }
    onEnd_ = std::move(onEnd);

    if (!file_.Create(filePath_)) {
        Tell(file_.FailureText(kTempFileInitFailedText).c_str(), NotifyIcon::Warning, false);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (!device_.OpenDevice(deviceIndex_)) {
            file_.Discard();
            Tell(kOpenDeviceFailedText, NotifyIcon::Error, true);
            return false;
        }
        deviceOpen_ = true;
        // The two handles of the chip's library are the device's name here:
        // a device that cannot be named cannot be addressed.
        handlesOpen_ = !device_.GetDeviceName(deviceIndex_).empty();
    }
    if (!handlesOpen_) {
        file_.Discard();
        CloseUsbDevice();
        Tell(kCannotOpenDeviceText, NotifyIcon::Error, true);
        return false;
    }
    try {
        workerRunning_ = true;
        worker_ = std::thread(&UsbExchange::UsbExchangeThread, this);
    } catch (const std::system_error&) {
        workerRunning_ = false;
        file_.Discard();
        CloseUsbDevice();
        Tell(kThreadStartFailedText, NotifyIcon::Error, true);
        return false;
    }
    return true;
}

bool UsbExchange::Cancelled() const {
    return cancelled_.load() || (progress_ && progress_->IsCancelled());
}

bool UsbExchange::Send(const std::uint8_t* packet, std::size_t size) {
    if (Cancelled()) {
        return false;
    }
    std::size_t length = size;
    return device_.WriteData(packet, length) && !Cancelled();
}

bool UsbExchange::Save(const std::uint8_t* data, std::size_t size) {
    if (file_.Append(data, size)) {
        return true;
    }
    OnFileWriteFailed();
    return false;
}

void UsbExchange::OnFileWriteFailed() {
    fileFailed_ = true;
    file_.Discard();
    Tell(file_.FailureText(kTempFileWriteFailedText).c_str(), NotifyIcon::Warning, false);
}

bool UsbExchange::Receive(std::uint8_t* buffer, std::size_t& length) {
    if (Cancelled()) {
        length = 0;
        return false;
    }
    return device_.ReadData(buffer, length) && !Cancelled();
}

void UsbExchange::UsbExchangeThread() {
    int state = 1;
    std::vector<std::uint8_t> directory(InstrumentImage::kDirectoryBlocks * kBlock, 0);
    std::array<std::uint8_t, kBlock> block{};
    int directoryBlock = 0;
    int dataBlock = InstrumentImage::kFirstDataBlock;
    std::size_t directoryReadLength = kBlock;
    std::size_t dataReadLength = kBlock;
    std::size_t directoryBytesLeft = 0;
    std::size_t dataBytesLeft = 0;
    std::size_t totalBytes = 0;
    int blocksSaved = 0;
    int blocksAnnounced = 0;
    int helloAnswers = 0;

    bool open = false;
    {
        std::lock_guard lock(mutex_);
        open = deviceOpen_;
    }
    bool running = open;
    while (running) {
        switch (state) {
            case 1: {
                const std::uint8_t hello[4] = {4, 0, 0, 0};
                if (!Send(hello, sizeof hello)) {
                    Tell(kEndpointSendFailedText, NotifyIcon::Error, true);
                    running = false;
                    break;
                }
                state = 2;
                break;
            }
            case 2: {
                std::size_t length = 2;
                if (!Receive(block.data(), length)) {
                    running = false;
                    break;
                }
                if (length == 2) {
                    state = 3;
                } else if (++helloAnswers < kHelloAttempts) {
                    Tell(kWrongReturnLengthText, NotifyIcon::Warning, false);
                } else {
                    // An instrument that keeps answering wrongly would hold
                    // the exchange for ever.
                    Tell(kWrongReturnLengthStopText, NotifyIcon::Warning, false);
                    running = false;
                }
                break;
            }
            case 3: {
                const std::uint8_t read0[5] = {0, 0, 0, 0, 0};
                if (!Send(read0, sizeof read0)) {
                    Tell(kEndpointSendFailedText, NotifyIcon::Error, true);
                    running = false;
                    break;
                }
                state = 4;
                break;
            }
            case 4: {
                // A short block would leave the zone count to chance; it ends
                // the exchange like a failed read.
                std::size_t length = kBlock;
                if (!Receive(directory.data(), length) || length != kBlock) {
                    running = false;
                    break;
                }
                state = 5;
                break;
            }
            case 5: {
                const int zones = directory[4] * 256 + directory[5];
                // The directory holds 1007 entries; a larger count cannot be
                // read without running past it, so the exchange ends and the
                // import rejects the empty file.
                if (zones > InstrumentImage::kDirectoryCapacity) {
                    running = false;
                    break;
                }
                const int extra = zones <= 3 ? 0 : (zones - 3 + 3) / 4;
                for (int i = 0; i < extra; ++i) {
                    const std::uint8_t packet[5] = {0, static_cast<std::uint8_t>(i + 1), 0, 0, 0};
                    if (!Send(packet, sizeof packet)) {
                        break;
                    }
                    std::size_t length = kBlock;
                    if (!Receive(block.data(), length)) {
                        break;
                    }
                    if (length == kBlock) {
                        std::copy(
                            block.begin(), block.end(),
                            directory.begin() + static_cast<std::ptrdiff_t>(kBlock * (i + 1)));
                    }
                }
                if (Cancelled()) {
                    running = false;
                    break;
                }
                if (zones == 0) {
                    // The header that says "no zone" goes into the file, so the
                    // import finds an empty instrument instead of a broken file.
                    if (Save(directory.data(), 16)) {
                        Tell(kNoProjectText, NotifyIcon::Information, false);
                    }
                    running = false;
                    break;
                }
                std::size_t points = 0;
                for (int k = 0; k < zones; ++k) {
                    const std::size_t at = 16 + 16 * static_cast<std::size_t>(k) + 11;
                    points += directory[at] * 256u + directory[at + 1];
                }
                directoryBytesLeft = 16 * static_cast<std::size_t>(zones) + 16;
                dataBytesLeft = 6 * points + 6;
                totalBytes = directoryBytesLeft + dataBytesLeft;
                blocksAnnounced = static_cast<int>((directoryBytesLeft + kBlock - 1) / kBlock +
                                                   (dataBytesLeft + kBlock - 1) / kBlock);
                state = 6;
                break;
            }
            case 6:
            case 7: {
                const bool data = state == 7;
                int& number = data ? dataBlock : directoryBlock;
                std::size_t& readLength = data ? dataReadLength : directoryReadLength;
                std::size_t& left = data ? dataBytesLeft : directoryBytesLeft;
                // Point counts that run past the 16-bit block numbers would
                // wrap round to the directory; the file ends short instead.
                if (number > 0xFFFF) {
                    running = false;
                    break;
                }
                const std::uint8_t packet[5] = {static_cast<std::uint8_t>(number / 256),
                                                static_cast<std::uint8_t>(number % 256), 0, 0, 0};
                std::size_t length = readLength;
                // A block shorter than asked for would put stale bytes into the
                // file; it ends the exchange as a failed read does.
                if (!Send(packet, sizeof packet) || !Receive(block.data(), length) ||
                    length != readLength) {
                    running = false;
                    break;
                }
                if (left > 0) {
                    const std::size_t chunk = std::min(kBlock, left);
                    left -= chunk;
                    readLength = chunk;
                    ++number;
                    if (!Save(block.data(), chunk)) {
                        running = false;
                        break;
                    }
                    if (blockProgress_) {
                        blockProgress_(++blocksSaved, blocksAnnounced);
                    }
                    if (progress_ && totalBytes > 0) {
                        const std::size_t saved = totalBytes - directoryBytesLeft - dataBytesLeft;
                        progress_->SetProgress(static_cast<int>(100 * saved / totalBytes));
                    }
                } else if (!data) {
                    state = 7;
                } else {
                    // Buffered bytes reach the disk only now: a full disk
                    // shows here.
                    if (!file_.Close()) {
                        OnFileWriteFailed();
                        running = false;
                        break;
                    }
                    Tell(kTransferDoneText, NotifyIcon::Information, false);
                    const std::uint8_t goodbye[6] = {0, 0, 6, 0, 0, 0};
                    if (!Send(goodbye, sizeof goodbye)) {
                        Tell(kEndpointSendFailedText, NotifyIcon::Error, true);
                    }
                    running = false;
                }
                break;
            }
            default:
                running = false;
                break;
        }
    }

    // Whatever stands in the file is the import's to judge, unless the user
    // broke the exchange off.
    if (Cancelled()) {
        file_.Discard();
    } else {
        file_.Close();
    }
    if (progress_) {
        progress_->SetProgress(0);
    }
    {
        std::lock_guard lock(mutex_);
        deviceOpen_ = true;
    }
    CloseUsbDevice();
    workerRunning_ = false;
    {
        std::lock_guard lock(endMutex_);
        ended_ = true;
    }
    endSignal_.notify_all();
    if (onEnd_) {
        onEnd_();
    }
}

void UsbExchange::CloseUsbDevice() {
    bool aborted = false;
    {
        std::lock_guard lock(mutex_);
        if (!deviceOpen_) {
            return;
        }
        if (workerRunning_.load()) {
            device_.AbortWrite(deviceIndex_);
            device_.AbortRead(deviceIndex_);
            aborted = true;
        }
    }
    // Aborted transfers get a moment to come back before the device goes.
    // Without a worker nothing is in flight, and a start that failed on the
    // GUI thread must not hold it up.
    if (aborted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    {
        std::lock_guard lock(mutex_);
        if (!deviceOpen_) {
            return;
        }
        handlesOpen_ = false;
        device_.CloseDevice(deviceIndex_);
        deviceOpen_ = false;
    }
    if (aborted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool UsbExchange::WaitForEnd(std::chrono::milliseconds timeout) {
    // The deadline is now + timeout on the steady clock's nanoseconds: a
    // longer wait than a year would overflow it.
    timeout = std::min<std::chrono::milliseconds>(timeout, std::chrono::hours(24 * 365));
    {
        std::unique_lock lock(endMutex_);
        if (!endSignal_.wait_for(lock, timeout, [&] { return ended_ || !worker_.joinable(); })) {
            return false;
        }
    }
    Finish();
    return true;
}

void UsbExchange::Finish() {
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

void UsbExchange::RequestCancel() {
    if (!worker_.joinable()) {
        return;
    }
    cancelled_ = true;
    std::lock_guard lock(mutex_);
    if (deviceOpen_ && workerRunning_.load()) {
        device_.AbortWrite(deviceIndex_);
        device_.AbortRead(deviceIndex_);
    }
}

void UsbExchange::Cancel() {
    RequestCancel();
    Finish();
    CloseUsbDevice();
    file_.Close();
}

}  // namespace corvane
