#include "transfer/LibusbCh375Device.h"

#include <libusb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace corvane {
namespace {

struct TransferState {
    std::mutex* mutex;
    std::condition_variable* completed;
    bool done = false;
};

struct TransferFree {
    void operator()(libusb_transfer* t) const { libusb_free_transfer(t); }
};

}  // namespace

LibusbCh375Device::LibusbCh375Device() {
    if (libusb_init(&context_) != 0) {
        context_ = nullptr;
    }
}

LibusbCh375Device::~LibusbCh375Device() {
    CloseDevice(0);
    if (context_) {
        libusb_exit(context_);
    }
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> LibusbCh375Device::DeviceIds() {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> ids;
    if (const char* env = std::getenv("CORVANE_CH375_IDS")) {
        std::stringstream in(env);
        std::string item;
        while (std::getline(in, item, ',')) {
            unsigned vendor = 0;
            unsigned product = 0;
            if (std::sscanf(item.c_str(), "%x:%x", &vendor, &product) == 2 && vendor <= 0xFFFF &&
                product <= 0xFFFF) {
                ids.emplace_back(static_cast<std::uint16_t>(vendor),
                                 static_cast<std::uint16_t>(product));
            }
        }
    }
    if (ids.empty()) {
        ids = {{0x4348, 0x5537}, {0x1a86, 0x5537}};
    }
    return ids;
}

bool LibusbCh375Device::OpenDevice(int index) {
    CloseDevice(index);
    lastError_.clear();
    if (!context_) {
        lastError_ = "libusb could not be initialised";
        return false;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) {
        lastError_ = libusb_error_name(static_cast<int>(count));
        return false;
    }
    const auto ids = DeviceIds();
    int seen = 0;
    libusb_device* found = nullptr;
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) != 0) {
            continue;
        }
        for (const auto& [vendor, product] : ids) {
            if (desc.idVendor == vendor && desc.idProduct == product && seen++ == index) {
                found = list[i];
                break;
            }
        }
    }
    int rc = LIBUSB_ERROR_NO_DEVICE;
    if (found) {
        rc = libusb_open(found, &handle_);
        if (rc == 0) {
            char name[64];
            std::snprintf(name, sizeof name, "/dev/bus/usb/%03u/%03u", libusb_get_bus_number(found),
                          libusb_get_device_address(found));
            name_ = name;
        }
    }
    libusb_free_device_list(list, 1);
    if (rc != 0) {
        lastError_ = libusb_error_name(rc);
        handle_ = nullptr;
        return false;
    }
    if (autoDetach_) {
        // Not every platform can detach; claiming then tells whether it matters.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
    }
    rc = libusb_claim_interface(handle_, 0);
    if (rc != 0) {
        lastError_ = libusb_error_name(rc);
        libusb_close(handle_);
        handle_ = nullptr;
        name_.clear();
        return false;
    }
    claimed_ = true;
    {
        std::lock_guard lock(mutex_);
        in_ = Direction{};
        out_ = Direction{};
    }
    stopEvents_ = false;
    events_ = std::thread(&LibusbCh375Device::EventLoop, this);
    return true;
}

std::string LibusbCh375Device::GetDeviceName(int /*index*/) {
    return handle_ ? name_ : std::string();
}

void LibusbCh375Device::EventLoop() {
    while (!stopEvents_.load()) {
        timeval tv{0, 100000};
        libusb_handle_events_timeout_completed(context_, &tv, nullptr);
    }
}

void LibusbCh375Device::TransferDone(libusb_transfer* transfer) {
    // `state` lives on the stack of the waiting Transfer call, which may
    // return as soon as the lock is released (another completion can wake
    // it), so the waiter is woken while the lock is still held.
    auto* state = static_cast<TransferState*>(transfer->user_data);
    std::lock_guard lock(*state->mutex);
    state->done = true;
    state->completed->notify_all();
}

bool LibusbCh375Device::Transfer(unsigned char endpoint, Direction& dir, std::uint8_t* data,
                                 std::size_t& length) {
    const std::size_t wanted = length;
    length = 0;
    if (!handle_) {
        return false;
    }
    // Reads ask for whole packets: the chip always sends 64, and a smaller
    // buffer would end in an overflow instead of the bytes wanted.
    const bool in = (endpoint & 0x80) != 0;
    std::size_t bufferSize = wanted;
    if (in) {
        bufferSize = std::max<std::size_t>(kPacketSize,
                                           (wanted + kPacketSize - 1) / kPacketSize * kPacketSize);
    }
    std::vector<unsigned char> buffer(bufferSize, 0);
    if (!in) {
        std::memcpy(buffer.data(), data, wanted);
    }
    std::unique_ptr<libusb_transfer, TransferFree> transfer(libusb_alloc_transfer(0));
    if (!transfer) {
        return false;
    }
    TransferState state{&mutex_, &completed_};
    libusb_fill_bulk_transfer(transfer.get(), handle_, endpoint, buffer.data(),
                              static_cast<int>(bufferSize), &LibusbCh375Device::TransferDone,
                              &state, 0);
    std::unique_lock lock(mutex_);
    // An abort that came before this submit would otherwise be lost.
    if (dir.abortRequested) {
        dir.abortRequested = false;
        return false;
    }
    if (libusb_submit_transfer(transfer.get()) != 0) {
        return false;
    }
    dir.pending = transfer.get();
    completed_.wait(lock, [&] { return state.done; });
    dir.pending = nullptr;
    completed_.notify_all();  // a closing thread waits for nothing in flight
    if (transfer->status != LIBUSB_TRANSFER_COMPLETED) {
        return false;
    }
    const std::size_t got = std::min<std::size_t>(static_cast<std::size_t>(transfer->actual_length),
                                                  in ? wanted : bufferSize);
    if (in) {
        std::memcpy(data, buffer.data(), got);
    }
    length = got;
    return true;
}

bool LibusbCh375Device::WriteData(const std::uint8_t* data, std::size_t& length) {
    return Transfer(kEndpointOut, out_, const_cast<std::uint8_t*>(data), length);
}

bool LibusbCh375Device::ReadData(std::uint8_t* data, std::size_t& length) {
    return Transfer(kEndpointIn, in_, data, length);
}

void LibusbCh375Device::AbortRead(int /*index*/) {
    std::lock_guard lock(mutex_);
    if (in_.pending) {
        libusb_cancel_transfer(in_.pending);
    } else {
        in_.abortRequested = true;
    }
}

void LibusbCh375Device::AbortWrite(int /*index*/) {
    std::lock_guard lock(mutex_);
    if (out_.pending) {
        libusb_cancel_transfer(out_.pending);
    } else {
        out_.abortRequested = true;
    }
}

void LibusbCh375Device::CloseDevice(int /*index*/) {
    if (!handle_) {
        return;
    }
    {
        // Cancel what is pending and wait until its callback has run: the
        // transfers' buffers live on the stacks of the waiting calls.
        std::unique_lock lock(mutex_);
        if (in_.pending) {
            libusb_cancel_transfer(in_.pending);
        }
        if (out_.pending) {
            libusb_cancel_transfer(out_.pending);
        }
        in_.abortRequested = out_.abortRequested = true;
        completed_.wait(lock, [&] { return !in_.pending && !out_.pending; });
    }
    if (claimed_) {
        libusb_release_interface(handle_, 0);
        claimed_ = false;
    }
    stopEvents_ = true;
    libusb_interrupt_event_handler(context_);
    if (events_.joinable()) {
        events_.join();
    }
    libusb_close(handle_);
    handle_ = nullptr;
    name_.clear();
}

}  // namespace corvane
