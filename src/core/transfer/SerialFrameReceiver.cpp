#include "transfer/SerialFrameReceiver.h"

#include "transfer/TransferTexts.h"

namespace corvane {

SerialFrameReceiver::SerialFrameReceiver(SerialFrameHost& host, Notifier& notifier,
                                         TransferFile& file)
    : host_(host), notifier_(notifier), file_(file) {}

void SerialFrameReceiver::Reset(int portnr) {
    portnr_ = portnr;
    receiveCount_ = 0;
    expectedLength_ = kInitialExpectedLength;
    failed_ = false;
}

long SerialFrameReceiver::OnRxChar(unsigned byteValue, long portnr) {
    if (portnr != portnr_) {
        return -1;
    }
    if (failed_) {
        return 1;
    }
    const auto byte = static_cast<std::uint8_t>(byteValue);
    const int position = ++receiveCount_;
    if (position == 1 && byte != 'Q') {
        receiveCount_ = 0;
        return 1;
    }
    if (position == 2 && byte != 'M') {
        // A 'Q' here may begin the real pair after a stray 'Q'.
        receiveCount_ = byte == 'Q' ? 1 : 0;
        return 1;
    }
    if (position == 7 && expectedLength_ >= 0) {
        expectedLength_ = byte;
    } else if (position == 8 && expectedLength_ >= 0) {
        expectedLength_ = expectedLength_ * 256 + byte;
        host_.RestartTimer1(kTimeoutPerByte * expectedLength_);
    }
    // The 'Q' is held back until its 'M' confirms the pair, so a broken pair
    // leaves nothing in the file.
    if (position == 2) {
        const std::uint8_t pair[2] = {'Q', 'M'};
        Store(pair, 2);
    } else if (position > 2) {
        Store(&byte, 1);
    }
    if (failed_) {
        return 1;
    }
    if (receiveCount_ >= expectedLength_ && receiveCount_ > 8 && expectedLength_ >= 0) {
        expectedLength_ = -1;
        receiveCount_ = 0;
        // Buffered bytes reach the disk only now: a full disk shows here.
        if (!file_.Close()) {
            Fail();
            return 1;
        }
        host_.StopTimer1();
        notifier_.Notify(kAppCaption, kTransferDoneText, NotifyIcon::Information);
        const std::uint8_t ok[2] = {'o', 'k'};
        host_.SendAck(ok, sizeof ok);
        host_.EndTransferOk();
    }
    return 1;
}

void SerialFrameReceiver::Store(const std::uint8_t* data, std::size_t size) {
    // Bytes after the end of a transfer find the file closed; they are not
    // a failure of this transfer.
    if (file_.IsOpen() && !file_.Append(data, size)) {
        Fail();
    }
}

// The frame is lost: nothing is acknowledged, and a file that misses bytes is
// never imported.
void SerialFrameReceiver::Fail() {
    failed_ = true;
    expectedLength_ = -1;
    receiveCount_ = 0;
    host_.StopTimer1();
    file_.Discard();
    notifier_.Notify(kAppCaption, file_.FailureText(kTempFileWriteFailedText), NotifyIcon::Warning);
    host_.EndTransferFailed();
}

}  // namespace corvane
