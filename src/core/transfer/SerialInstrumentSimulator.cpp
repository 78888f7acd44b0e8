#include "transfer/SerialInstrumentSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvane {
namespace {

constexpr char kRequest[] = "QMT1.0";
constexpr char kAck[] = "ok";
constexpr int kPollMs = 20;

bool EndsWith(const std::vector<std::uint8_t>& bytes, std::size_t from, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= from + n &&
           std::equal(bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end(), text);
}

}  // namespace

SerialInstrumentSimulator::SerialInstrumentSimulator(std::vector<std::uint8_t> frame)
    : SerialInstrumentSimulator(std::move(frame), Faults{}) {}

SerialInstrumentSimulator::SerialInstrumentSimulator(std::vector<std::uint8_t> frame, Faults faults)
    : frame_(std::move(frame)), faults_(std::move(faults)) {}

SerialInstrumentSimulator::~SerialInstrumentSimulator() {
    Stop();
}

bool SerialInstrumentSimulator::Open(std::string* error) {
    return pty_.Open(error);
}

void SerialInstrumentSimulator::Start(bool everyRequest) {
    Stop();
    stop_ = false;
    thread_ = std::thread([this, everyRequest] { Serve(everyRequest, &stop_); });
}

void SerialInstrumentSimulator::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::vector<std::uint8_t> SerialInstrumentSimulator::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool SerialInstrumentSimulator::WriteAll(const std::uint8_t* data, std::size_t size,
                                         const std::atomic<bool>* stop) {
    std::size_t sent = 0;
    while (sent < size) {
        if (stop && stop->load()) {
            return false;
        }
        const ssize_t n = ::write(pty_.MasterFd(), data + sent, size - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            pollfd p{pty_.MasterFd(), POLLOUT, 0};
            ::poll(&p, 1, kPollMs);
        }
    }
    return true;
}

int SerialInstrumentSimulator::Serve(bool everyRequest, const std::atomic<bool>* stop) {
    int answered = 0;
    // Where the current request or acknowledgement may begin in received_.
    std::size_t from = 0;
    bool awaitingAck = false;
    while (!(stop && stop->load())) {
        pollfd p{pty_.MasterFd(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0 || !(p.revents & POLLIN)) {
            continue;
        }
        std::uint8_t buffer[256];
        const ssize_t n = ::read(pty_.MasterFd(), buffer, sizeof buffer);
        if (n <= 0) {
            continue;
        }
        bool request = false;
        bool ack = false;
        {
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) {
                received_.push_back(buffer[i]);
                if (awaitingAck && EndsWith(received_, from, kAck)) {
                    ack = true;
                    awaitingAck = false;
                    from = received_.size();
                } else if (EndsWith(received_, from, kRequest)) {
                    request = true;
                    from = received_.size();
                }
            }
        }
        if (ack) {
            ++acks_;
            if (!everyRequest) {
                break;
            }
        }
        if (!request) {
            continue;
        }
        ++requests_;
        if (faults_.noAnswer) {
            continue;
        }
        const auto until = std::chrono::steady_clock::now() + faults_.delay;
        while (std::chrono::steady_clock::now() < until && !(stop && stop->load())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<std::uint8_t> answer = faults_.garbage;
        answer.insert(answer.end(), frame_.begin(),
                      frame_.begin() +
                          static_cast<std::ptrdiff_t>(std::min(faults_.sendOnly, frame_.size())));
        if (WriteAll(answer.data(), answer.size(), stop)) {
            ++answered;
            awaitingAck = true;
        }
    }
    return answered;
}

}  // namespace corvane
