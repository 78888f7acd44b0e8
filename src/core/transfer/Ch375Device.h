#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

// The USB interface chip of the instrument, as the exchange drives it: open
// device 0, name it, write command packets, read answers, and break off a
// blocked call from another thread. Implementations: libusb for the real
// instrument, a simulated instrument for tests and demonstrations.
//
// Threading: ReadData/WriteData run on the exchange's worker; AbortRead,
// AbortWrite may come from any thread while one of them blocks, and must make
// it return false. An abort that arrives while no call is pending makes the
// next call of that direction fail at once, so an abort can never be lost
// between the caller's last check and its next transfer.
class Ch375Device {
public:
    virtual ~Ch375Device() = default;

    virtual bool OpenDevice(int index) = 0;
    // The device's name; empty when the opened device cannot be addressed.
    virtual std::string GetDeviceName(int index) = 0;
    // `length` goes in as the bytes to send and comes back as the bytes sent.
    virtual bool WriteData(const std::uint8_t* data, std::size_t& length) = 0;
    // `length` goes in as the bytes wanted and comes back as the bytes received.
    virtual bool ReadData(std::uint8_t* data, std::size_t& length) = 0;
    virtual void AbortRead(int index) = 0;
    virtual void AbortWrite(int index) = 0;
    // Cancels and waits for anything pending, then releases the device.
    virtual void CloseDevice(int index) = 0;
};

}  // namespace corvane
