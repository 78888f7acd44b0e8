#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/Notifier.h"
#include "platform/Progress.h"
#include "transfer/CSerialPort.h"
#include "transfer/SerialFrameReceiver.h"
#include "transfer/TransferFile.h"

namespace corvane {

enum class TransferOutcome {
    Ok,           // a frame came in completely (the file is closed)
    Cancel,       // time-out or cancel: the port is closed, the file removed
    StartFailed,  // the port or the file could not be opened (the user was told)
    WriteFailed,  // the file could not be written (the user was told; it is removed)
};

// The serial exchange without a window: opens the line at 19200 8N1, sends
// the request "QMT1.0" through the monitor thread, and receives the answer
// frame into the transferred-data file on the calling thread, which also
// keeps the time-out (5 s for the header, then 2 ms per announced byte). A
// transfer that does not end with a complete frame leaves no file behind.
class SerialTransfer final : public SerialPortOwner, public SerialFrameHost {
public:
    static constexpr char kRequest[] = "QMT1.0";

    explicit SerialTransfer(Notifier& notifier, std::string filePath = TransferFilePath());

    // `devicePath` empty: the port number names the device. Runs until the
    // frame is complete, the time-out fires or `cancel` is set.
    TransferOutcome Run(int portnr, const std::string& devicePath = {},
                        const CancelToken* cancel = nullptr);

    const std::string& FilePath() const { return filePath_; }

    long OnPortMessage(unsigned message, unsigned wParam, long lParam) override;
    void RestartTimer1(std::chrono::milliseconds period) override;
    void StopTimer1() override;
    void SendAck(const std::uint8_t* data, std::size_t length) override;
    void EndTransferOk() override;
    void EndTransferFailed() override;

private:
    TransferOutcome Stop(TransferOutcome outcome);

    Notifier& notifier_;
    std::string filePath_;
    CSerialPort port_;
    TransferFile file_;
    SerialFrameReceiver receiver_;
    std::optional<std::chrono::steady_clock::time_point> timer1_;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace corvane
