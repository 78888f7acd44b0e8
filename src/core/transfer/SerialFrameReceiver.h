#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/Notifier.h"
#include "transfer/TransferFile.h"

namespace corvane {

// What the frame receiver needs from the transfer that owns it: the
// time-out timer (timer 1), the acknowledgement sent at once, and the end of
// the transfer.
class SerialFrameHost {
public:
    virtual ~SerialFrameHost() = default;
    // (Re)starts the time-out with the given period.
    virtual void RestartTimer1(std::chrono::milliseconds period) = 0;
    virtual void StopTimer1() = 0;
    // Writes at once, not through the monitor thread.
    virtual void SendAck(const std::uint8_t* data, std::size_t length) = 0;
    // The frame is complete: the transfer ends with OK.
    virtual void EndTransferOk() = 0;
    // The frame could not be written (the user was told, the file is closed
    // and removed): the transfer ends without anything to import.
    virtual void EndTransferFailed() = 0;
};

// The instrument's answer over the serial line, one byte at a time, on the
// owner's thread: a frame starts with the sync pair "QM", bytes 7 and 8 give
// its total length (big-endian, header included), and it is complete at that
// length, and never before its 9th byte. Bytes before a sync pair never reach
// the file. A write to the file that fails ends the transfer at once with the
// write error; bytes after that are ignored until the next Reset().
class SerialFrameReceiver {
public:
    static constexpr int kInitialExpectedLength = 20;
    static constexpr std::chrono::milliseconds kFirstTimeout{5000};
    static constexpr std::chrono::milliseconds kTimeoutPerByte{2};

    SerialFrameReceiver(SerialFrameHost& host, Notifier& notifier, TransferFile& file);

    // A new frame on `portnr`: nothing received, expected length 20.
    void Reset(int portnr);

    // One received byte (the WM_PORT_RXCHAR message): -1 for a byte of
    // another port, 1 otherwise.
    long OnRxChar(unsigned byte, long portnr);

    int ReceiveCount() const { return receiveCount_; }
    int ExpectedLength() const { return expectedLength_; }

private:
    void Store(const std::uint8_t* data, std::size_t size);
    void Fail();

    SerialFrameHost& host_;
    Notifier& notifier_;
    TransferFile& file_;
    int portnr_ = 0;
    int receiveCount_ = 0;
    int expectedLength_ = kInitialExpectedLength;
    bool failed_ = false;
};

}  // namespace corvane
