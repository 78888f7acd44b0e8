#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "transfer/Ch375Device.h"
#include "transfer/InstrumentImage.h"

namespace corvane {

// An instrument behind a simulated CH375 chip. It answers the exchange's
// packets from its memory image: a 4-byte hello (first byte 4) with 2 bytes,
// a 5-byte read packet (big-endian block number in bytes 0 and 1) with the
// 64-byte block, and takes the 6-byte goodbye (0, 0, 6). Faults can be
// injected for tests.
class SimulatedCh375Device final : public Ch375Device {
public:
    struct Faults {
        bool failOpen = false;       // OpenDevice fails
        bool noDeviceName = false;   // the device cannot be addressed
        int unplugAfterBlocks = -1;  // after this many blocks answered, it is gone
        int shortHelloAnswers = 0;   // hello first answered this often with 1 byte
        int shortBlock = -1;         // this block is answered with `shortBlockBytes`
        std::size_t shortBlockBytes = 10;
        std::chrono::milliseconds delay{0};  // before every answer
        bool noAnswer = false;               // reads block until aborted
        bool failHello = false;              // the hello cannot be sent
    };

    explicit SimulatedCh375Device(InstrumentImage image);
    SimulatedCh375Device(InstrumentImage image, Faults faults);

    bool OpenDevice(int index) override;
    std::string GetDeviceName(int index) override;
    bool WriteData(const std::uint8_t* data, std::size_t& length) override;
    bool ReadData(std::uint8_t* data, std::size_t& length) override;
    void AbortRead(int index) override;
    void AbortWrite(int index) override;
    void CloseDevice(int index) override;

    // What the exchange did, for tests.
    std::vector<std::vector<std::uint8_t>> Packets() const;
    bool GoodbyeReceived() const;
    bool IsOpen() const;
    int CloseCount() const;
    // True while a read waits for an answer (tests cancel at that moment).
    bool ReadPending() const;
    // True when a read would return at once (an answer waits, or the device
    // is gone); lets an emulated bus complete reads without blocking.
    bool AnswerReady() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::uint8_t> memory_;
    Faults faults_;
    std::deque<std::vector<std::uint8_t>> answers_;
    std::deque<bool> answerIsBlock_;
    std::vector<std::vector<std::uint8_t>> packets_;
    bool open_ = false;
    bool unplugged_ = false;
    bool goodbye_ = false;
    bool abortRead_ = false;
    bool abortWrite_ = false;
    bool readPending_ = false;
    int blocksAnswered_ = 0;
    int closeCount_ = 0;
};

}  // namespace corvane
