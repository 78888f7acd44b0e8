#include "transfer/SerialTransfer.h"

#include <algorithm>
#include <cstring>

#include "transfer/TransferTexts.h"

namespace corvane {

SerialTransfer::SerialTransfer(Notifier& notifier, std::string filePath)
    : notifier_(notifier),
      filePath_(std::move(filePath)),
      port_(notifier),
      receiver_(*this, notifier, file_) {}

TransferOutcome SerialTransfer::Run(int portnr, const std::string& devicePath,
                                    const CancelToken* cancel) {
    ended_ = false;
    failed_ = false;
    timer1_.reset();
    const unsigned events = EV_RXCHAR | EV_RXFLAG;
    const bool opened =
        devicePath.empty()
            ? port_.OpenPort(this, portnr, 19200, 'N', 8, 1, events, 512)
            : port_.OpenPort(this, portnr, devicePath, 19200, 'N', 8, 1, events, 512);
    if (!opened) {
        const std::string why = port_.OpenError();
        port_.ClosePort();
        notifier_.Notify(kAppCaption, std::string(kSerialConnectFailedText) + "\n" + why,
                         NotifyIcon::Warning);
        return TransferOutcome::StartFailed;
    }
    port_.StartMonitor();
    receiver_.Reset(portnr);
    RestartTimer1(SerialFrameReceiver::kFirstTimeout);
    port_.SendToPort(reinterpret_cast<const std::uint8_t*>(kRequest), std::strlen(kRequest), false);
    if (!file_.Create(filePath_)) {
        // Without a file the answer has nowhere to go: stop here instead of
        // waiting for a time-out.
        StopTimer1();
        port_.ClosePort();
        notifier_.Notify(kAppCaption, file_.FailureText(kTempFileInitFailedText),
                         NotifyIcon::Warning);
        return TransferOutcome::StartFailed;
    }

    using namespace std::chrono;
    while (!ended_) {
        if (failed_) {
            return Stop(TransferOutcome::WriteFailed);
        }
        if (cancel && cancel->IsCancelled()) {
            return Stop(TransferOutcome::Cancel);
        }
        const auto now = steady_clock::now();
        if (timer1_ && now >= *timer1_) {
            Stop(TransferOutcome::Cancel);
            notifier_.Notify(kAppCaption, kSerialTransferFailedText, NotifyIcon::Warning);
            return TransferOutcome::Cancel;
        }
        milliseconds wait(50);
        if (timer1_) {
            wait = std::min(wait, duration_cast<milliseconds>(*timer1_ - now) + milliseconds(1));
        }
        port_.DispatchMessages(wait);
    }
    port_.ClosePort();
    return TransferOutcome::Ok;
}

// Ends a transfer that brought no complete frame: what the file holds is
// never imported, so it does not stay behind.
TransferOutcome SerialTransfer::Stop(TransferOutcome outcome) {
    StopTimer1();
    port_.ClosePort();
    file_.Discard();
    return outcome;
}

long SerialTransfer::OnPortMessage(unsigned message, unsigned wParam, long lParam) {
    if (message == WM_PORT_RXCHAR) {
        return receiver_.OnRxChar(wParam, lParam);
    }
    return 0;
}

void SerialTransfer::RestartTimer1(std::chrono::milliseconds period) {
    timer1_ = std::chrono::steady_clock::now() + period;
}

void SerialTransfer::StopTimer1() {
    timer1_.reset();
}

void SerialTransfer::SendAck(const std::uint8_t* data, std::size_t length) {
    port_.SendToPort(data, length, true);
}

void SerialTransfer::EndTransferOk() {
    ended_ = true;
}

void SerialTransfer::EndTransferFailed() {
    failed_ = true;
}

}  // namespace corvane
