#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "transfer/Ch375Device.h"

struct libusb_context;
struct libusb_device_handle;
struct libusb_transfer;

namespace corvane {

// The instrument's CH375 chip through libusb-1.0: interface 0, bulk OUT 0x02
// and bulk IN 0x82 with 64-byte packets. Transfers are asynchronous and
// completed by a private event thread, so an abort from another thread
// cancels a blocked read or write.
//
// The vendor and product ids default to 4348:5537 and 1a86:5537; the
// environment variable CORVANE_CH375_IDS ("vvvv:pppp[,vvvv:pppp...]", hex)
// replaces them.
class LibusbCh375Device final : public Ch375Device {
public:
    static constexpr unsigned char kEndpointOut = 0x02;
    static constexpr unsigned char kEndpointIn = 0x82;
    static constexpr int kPacketSize = 64;

    LibusbCh375Device();
    ~LibusbCh375Device() override;
    LibusbCh375Device(const LibusbCh375Device&) = delete;
    LibusbCh375Device& operator=(const LibusbCh375Device&) = delete;

    // Whether a kernel driver bound to interface 0 is detached while the
    // device is open (on by default).
    void SetAutoDetachKernelDriver(bool on) { autoDetach_ = on; }
    // Why the last open failed, for diagnostics.
    const std::string& LastError() const { return lastError_; }

    // The vendor:product pairs searched for.
    static std::vector<std::pair<std::uint16_t, std::uint16_t>> DeviceIds();

    bool OpenDevice(int index) override;
    std::string GetDeviceName(int index) override;
    bool WriteData(const std::uint8_t* data, std::size_t& length) override;
    bool ReadData(std::uint8_t* data, std::size_t& length) override;
    void AbortRead(int index) override;
    void AbortWrite(int index) override;
    void CloseDevice(int index) override;

private:
    struct Direction {
        libusb_transfer* pending = nullptr;  // in flight
        bool abortRequested = false;         // an abort with nothing in flight
    };

    bool Transfer(unsigned char endpoint, Direction& dir, std::uint8_t* data, std::size_t& length);
    static void TransferDone(libusb_transfer* transfer);
    void EventLoop();

    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    std::string name_;
    std::string lastError_;
    bool autoDetach_ = true;
    bool claimed_ = false;

    std::mutex mutex_;
    std::condition_variable completed_;
    Direction in_;
    Direction out_;

    std::thread events_;
    std::atomic<bool> stopEvents_{false};
};

}  // namespace corvane
