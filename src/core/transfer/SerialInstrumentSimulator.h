#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/PseudoTerminal.h"

namespace corvane {

// An instrument at the far end of a serial line (a pseudo-terminal): on the
// request "QMT1.0" it answers with its frame in one piece and waits for the
// acknowledgement "ok". Faults can be injected for tests.
class SerialInstrumentSimulator {
public:
    struct Faults {
        std::vector<std::uint8_t> garbage;   // sent before the frame
        std::chrono::milliseconds delay{0};  // before the answer
        std::size_t sendOnly = SIZE_MAX;     // cut the frame after this many bytes
        bool noAnswer = false;
    };

    explicit SerialInstrumentSimulator(std::vector<std::uint8_t> frame);
    SerialInstrumentSimulator(std::vector<std::uint8_t> frame, Faults faults);
    ~SerialInstrumentSimulator();
    SerialInstrumentSimulator(const SerialInstrumentSimulator&) = delete;
    SerialInstrumentSimulator& operator=(const SerialInstrumentSimulator&) = delete;

    // Opens the pseudo-terminal; the program opens DevicePath().
    bool Open(std::string* error = nullptr);
    const std::string& DevicePath() const { return pty_.SlavePath(); }

    // Serves on a thread of its own until Stop() (tests).
    void Start(bool everyRequest = false);
    void Stop();

    // Serves on the calling thread: one request (or every request until
    // `stop` is set when `everyRequest`). Returns the number of requests answered.
    int Serve(bool everyRequest, const std::atomic<bool>* stop = nullptr);

    // Everything the program sent, and how many "ok"s came back.
    std::vector<std::uint8_t> Received() const;
    int Acks() const { return acks_.load(); }
    int Requests() const { return requests_.load(); }

private:
    bool WriteAll(const std::uint8_t* data, std::size_t size, const std::atomic<bool>* stop);

    std::vector<std::uint8_t> frame_;
    Faults faults_;
    PseudoTerminal pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> acks_{0};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> received_;
};

}  // namespace corvane
