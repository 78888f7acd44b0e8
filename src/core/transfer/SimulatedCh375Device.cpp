#include "transfer/SimulatedCh375Device.h"

#include <algorithm>
#include <cstring>

namespace corvane {

SimulatedCh375Device::SimulatedCh375Device(InstrumentImage image)
    : SimulatedCh375Device(std::move(image), Faults{}) {}

SimulatedCh375Device::SimulatedCh375Device(InstrumentImage image, Faults faults)
    : memory_(image.Memory()), faults_(faults) {}

bool SimulatedCh375Device::OpenDevice(int index) {
    std::lock_guard lock(mutex_);
    if (index != 0 || faults_.failOpen || unplugged_) {
        return false;
    }
    open_ = true;
    abortRead_ = abortWrite_ = false;
    answers_.clear();
    answerIsBlock_.clear();
    return true;
}

std::string SimulatedCh375Device::GetDeviceName(int index) {
    std::lock_guard lock(mutex_);
    if (!open_ || index != 0 || faults_.noDeviceName) {
        return {};
    }
    return "simulated:ch375:0";
}

bool SimulatedCh375Device::WriteData(const std::uint8_t* data, std::size_t& length) {
    std::lock_guard lock(mutex_);
    const std::size_t wanted = length;
    length = 0;
    if (abortWrite_) {
        abortWrite_ = false;
        return false;
    }
    if (!open_ || unplugged_) {
        return false;
    }
    std::vector<std::uint8_t> packet(data, data + wanted);
    packets_.push_back(packet);
    if (wanted == 4 && packet[0] == 4) {
        if (faults_.failHello) {
            return false;
        }
        for (int i = 0; i < faults_.shortHelloAnswers; ++i) {
            answers_.push_back({0x51});
            answerIsBlock_.push_back(false);
        }
        answers_.push_back({0x51, 0x4D});
        answerIsBlock_.push_back(false);
    } else if (wanted == 5) {
        if (faults_.unplugAfterBlocks >= 0 && blocksAnswered_ >= faults_.unplugAfterBlocks) {
            unplugged_ = true;
            changed_.notify_all();
            return false;
        }
        const std::size_t block = static_cast<std::size_t>(packet[0]) * 256 + packet[1];
        std::vector<std::uint8_t> answer(InstrumentImage::kBlockSize, 0);
        const std::size_t from = block * InstrumentImage::kBlockSize;
        if (from < memory_.size()) {
            std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(from),
                        std::min(answer.size(), memory_.size() - from), answer.begin());
        }
        if (static_cast<int>(block) == faults_.shortBlock) {
            answer.resize(std::min(answer.size(), faults_.shortBlockBytes));
        }
        answers_.push_back(std::move(answer));
        answerIsBlock_.push_back(true);
    } else if (wanted == 6 && packet[0] == 0 && packet[1] == 0 && packet[2] == 6) {
        goodbye_ = true;
    }
    length = wanted;
    changed_.notify_all();
    return true;
}

bool SimulatedCh375Device::ReadData(std::uint8_t* data, std::size_t& length) {
    std::unique_lock lock(mutex_);
    const std::size_t wanted = length;
    length = 0;
    readPending_ = true;
    changed_.notify_all();
    auto ready = [&] {
        return abortRead_ || unplugged_ || !open_ || (!faults_.noAnswer && !answers_.empty());
    };
    changed_.wait(lock, ready);
    if (faults_.delay.count() > 0 && !abortRead_) {
        changed_.wait_for(lock, faults_.delay, [&] { return abortRead_ || unplugged_; });
    }
    readPending_ = false;
    if (abortRead_) {
        abortRead_ = false;
        return false;
    }
    if (unplugged_ || !open_) {
        return false;
    }
    std::vector<std::uint8_t> answer = std::move(answers_.front());
    const bool block = answerIsBlock_.front();
    answers_.pop_front();
    answerIsBlock_.pop_front();
    length = std::min(wanted, answer.size());
    std::memcpy(data, answer.data(), length);
    if (block) {
        ++blocksAnswered_;
    }
    return true;
}

void SimulatedCh375Device::AbortRead(int /*index*/) {
    std::lock_guard lock(mutex_);
    abortRead_ = true;
    changed_.notify_all();
}

void SimulatedCh375Device::AbortWrite(int /*index*/) {
    std::lock_guard lock(mutex_);
    abortWrite_ = true;
    changed_.notify_all();
}

void SimulatedCh375Device::CloseDevice(int /*index*/) {
    std::lock_guard lock(mutex_);
    open_ = false;
    ++closeCount_;
    changed_.notify_all();
}

std::vector<std::vector<std::uint8_t>> SimulatedCh375Device::Packets() const {
    std::lock_guard lock(mutex_);
    return packets_;
}

bool SimulatedCh375Device::GoodbyeReceived() const {
    std::lock_guard lock(mutex_);
    return goodbye_;
}

bool SimulatedCh375Device::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

int SimulatedCh375Device::CloseCount() const {
    std::lock_guard lock(mutex_);
    return closeCount_;
}

bool SimulatedCh375Device::AnswerReady() const {
    std::lock_guard lock(mutex_);
    return abortRead_ || unplugged_ || !open_ || (!faults_.noAnswer && !answers_.empty());
}

bool SimulatedCh375Device::ReadPending() const {
    std::lock_guard lock(mutex_);
    return readPending_;
}

}  // namespace corvane
