#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Notifier.h"
#include "transfer/SerialPortOwner.h"

namespace corvane {

// One serial line in raw mode, watched by a monitor thread that hands every
// received byte to the owner. Port numbers 1..10 name the serial devices of
// the machine in the order of SerialDevices(); an explicit device path may be
// given instead (tests open a pseudo-terminal this way).
//
// The monitor waits with poll() on the line and on an eventfd that carries
// shutdown, write and resume requests. System-call failures are reported
// through the notifier (caption "Application Error"), also from the monitor
// thread.
class CSerialPort {
public:
    explicit CSerialPort(Notifier& notifier);
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Requires 1 <= portnr <= 10 and an owner. False when the device cannot be
    // opened; a device that refuses its settings still opens (after the
    // report). Parity is one of N, E, O, M, S.
    bool OpenPort(SerialPortOwner* owner, int portnr = 1, int baud = 19200, char parity = 'N',
                  int databits = 8, int stopbits = 1, unsigned events = EV_RXCHAR,
                  std::size_t writeBufferSize = 512);
    bool OpenPort(SerialPortOwner* owner, int portnr, const std::string& devicePath,
                  int baud = 19200, char parity = 'N', int databits = 8, int stopbits = 1,
                  unsigned events = EV_RXCHAR, std::size_t writeBufferSize = 512);

    bool StartMonitor();
    // While suspended, the monitor reads nothing and delivers nothing; bytes
    // already read wait for the resume.
    bool SuspendMonitor();
    bool ResumeMonitor();

    // Copies up to the write buffer's size and writes it, at once on this
    // thread or queued to the monitor. Either way the line's pending input is
    // discarded before the write. False when the port is not open.
    bool SendToPort(const std::uint8_t* data, std::size_t length, bool atOnce);

    // Ends the monitor thread and closes the device; false if it was not open.
    bool ClosePort();

    // On the owner's thread: waits up to `wait` for a notification, hands it
    // to the owner and returns 1, or returns 0 when none came.
    int DispatchMessages(std::chrono::milliseconds wait);

    bool IsOpen() const;
    // Why the last OpenPort failed: the device and the system's reason.
    const std::string& OpenError() const { return openError_; }
    bool MonitorAlive() const { return alive_.load(); }
    int PortNumber() const { return portnr_; }
    termios GetDCB() const;
    unsigned GetCommEvents() const { return events_; }
    std::size_t GetWriteBufferSize() const { return writeBuffer_.size(); }
    // The byte that raises WM_PORT_RXFLAG (when EV_RXFLAG is in the mask).
    void SetEventChar(std::uint8_t c) { eventChar_ = c; }

    // The machine's serial devices in port-number order: /dev/serial/by-id
    // entries first, then ttyUSB*, ttyACM*, ttyS* (only those with a UART),
    // each device once; port number n is element n - 1.
    static std::vector<std::string> SerialDevices(const std::string& devRoot = "/dev");
    // The device behind port number n: the path in the environment variable
    // CORVANE_COM<n> when it is set (adapters the scan misses, a simulated
    // instrument), else element n - 1 of `devices`; empty when there is none.
    static std::string PortDevicePath(int portnr,
                                      const std::vector<std::string>& devices = SerialDevices());

private:
    bool OpenDevice(SerialPortOwner* owner, int portnr, const std::string& devicePath, int baud,
                    char parity, int databits, int stopbits, unsigned events,
                    std::size_t writeBufferSize);
    void MonitorThread();
    void StopMonitor();
    void Wake();
    // Writes the write buffer; the caller holds portMutex_. Failures are
    // collected into `errors` and reported once the lock is released.
    void WriteLocked(std::vector<std::pair<const char*, int>>& errors);
    void Report(const char* label, int err);
    // Monitor side of the blocking hand-over; false once shut down.
    bool Send(unsigned message, unsigned wParam);
    void DeliverPending();

    Notifier& notifier_;
    mutable std::mutex portMutex_;  // every call on the line
    int fd_ = -1;
    int wakeFd_ = -1;
    std::thread monitor_;
    std::atomic<bool> alive_{false};
    std::atomic<bool> shutdown_{false};
    std::atomic<bool> writeRequest_{false};
    std::atomic<bool> suspended_{false};
    bool lineActive_ = true;  // monitor thread only: false after hang-up

    SerialPortOwner* owner_ = nullptr;
    int portnr_ = 0;
    std::string openError_;
    unsigned events_ = 0;
    std::atomic<std::uint8_t> eventChar_{0};
    std::vector<std::uint8_t> writeBuffer_;
    std::size_t bytesToWrite_ = 0;
    std::vector<std::uint8_t> unsent_;  // monitor thread only: read, not yet delivered

    // The hand-over of one notification at a time.
    std::mutex messageMutex_;
    std::condition_variable messageChanged_;
    bool started_ = false;
    bool messagePresent_ = false;
    bool messageDone_ = false;
    unsigned message_ = 0;
    unsigned messageParam_ = 0;
};

}  // namespace corvane
