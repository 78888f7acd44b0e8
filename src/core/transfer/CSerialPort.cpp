#include "transfer/CSerialPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

constexpr int kMinPort = 1;
constexpr int kMaxPort = 10;
// The time a write may stall before it counts as failed.
constexpr int kWriteTimeoutMs = 1000;

speed_t BaudConstant(int baud) {
    switch (baud) {
        case 110:
            return B110;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return B0;
    }
}

// The settings a line takes: raw 8-bit transfer, receiver on, modem lines
// ignored. False when a setting has no termios form.
bool BuildSettings(termios& t, int baud, char parity, int databits, int stopbits) {
    const speed_t speed = BaudConstant(baud);
    if (speed == B0) {
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (databits) {
        case 5:
            t.c_cflag |= CS5;
            break;
        case 6:
            t.c_cflag |= CS6;
            break;
        case 7:
            t.c_cflag |= CS7;
            break;
        case 8:
            t.c_cflag |= CS8;
            break;
        default:
            return false;
    }
    switch (parity) {
        case 'N':
        case 'n':
            break;
        case 'E':
        case 'e':
            t.c_cflag |= PARENB;
            break;
        case 'O':
        case 'o':
            t.c_cflag |= PARENB | PARODD;
            break;
        case 'M':
        case 'm':
            t.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case 'S':
        case 's':
            t.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            return false;
    }
    if (stopbits == 2) {
        t.c_cflag |= CSTOPB;
    } else if (stopbits != 1) {
        return false;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return cfsetispeed(&t, speed) == 0 && cfsetospeed(&t, speed) == 0;
}

// Numeric order for ttyS2 < ttyS10.
bool DeviceLess(const std::string& a, const std::string& b) {
    auto split = [](const std::string& s) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') {
            --i;
        }
        const long n = i < s.size() ? std::strtol(s.c_str() + i, nullptr, 10) : -1;
        return std::make_pair(s.substr(0, i), n);
    };
    return split(a) < split(b);
}

// The kernel creates ttyS nodes for every possible on-board port; only those
// with a UART behind them are ports. Anything that is not a serial driver's
// node (a test's plain file) is taken as it is.
bool HasUart(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno != ENXIO && errno != ENODEV && errno != EIO;
    }
    serial_struct info{};
    const bool uart = ::ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type != PORT_UNKNOWN;
    ::close(fd);
    return uart;
}

}  // namespace

CSerialPort::CSerialPort(Notifier& notifier) : notifier_(notifier) {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CSerialPort::~CSerialPort() {
    ClosePort();
    StopMonitor();
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

std::vector<std::string> CSerialPort::SerialDevices(const std::string& devRoot) {
    namespace fs = std::filesystem;
    const fs::path root(devRoot);
    std::vector<std::string> devices;
    std::vector<fs::path> seen;
    auto add = [&](const fs::path& p) {
        std::error_code ec;
        const fs::path real = fs::canonical(p, ec);
        if (ec || std::find(seen.begin(), seen.end(), real) != seen.end()) {
            return;
        }
        seen.push_back(real);
        devices.push_back(p.string());
    };
    std::error_code ec;
    std::vector<std::string> byId;
    for (const auto& e : fs::directory_iterator(root / "serial" / "by-id", ec)) {
        byId.push_back(e.path().string());
    }
    std::sort(byId.begin(), byId.end());
    for (const std::string& p : byId) {
        add(p);
    }
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(root, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && name.size() > std::strlen(prefix) &&
                (std::strcmp(prefix, "ttyS") != 0 || HasUart(e.path().string()))) {
                found.push_back(e.path().string());
            }
        }
        std::sort(found.begin(), found.end(), DeviceLess);
        for (const std::string& p : found) {
            add(p);
        }
    }
    return devices;
}

bool CSerialPort::OpenPort(SerialPortOwner* owner, int portnr, int baud, char parity, int databits,
                           int stopbits, unsigned events, std::size_t writeBufferSize) {
    if (portnr < kMinPort || portnr > kMaxPort || owner == nullptr) {
        openError_ = "serial port " + std::to_string(portnr) + ": not a port number 1..10";
        return false;
    }
    return OpenDevice(owner, portnr, PortDevicePath(portnr), baud, parity, databits, stopbits,
                      events, writeBufferSize);
}

std::string CSerialPort::PortDevicePath(int portnr, const std::vector<std::string>& devices) {
    if (portnr < kMinPort || portnr > kMaxPort) {
        return {};
    }
    const std::string variable = "CORVANE_COM" + std::to_string(portnr);
    if (const char* path = std::getenv(variable.c_str()); path && *path) {
        return path;
    }
    return static_cast<std::size_t>(portnr) <= devices.size() ? devices[portnr - 1] : std::string();
}

bool CSerialPort::OpenPort(SerialPortOwner* owner, int portnr, const std::string& devicePath,
                           int baud, char parity, int databits, int stopbits, unsigned events,
                           std::size_t writeBufferSize) {
    if (portnr < kMinPort || portnr > kMaxPort || owner == nullptr) {
        openError_ = devicePath + ": not a port number 1..10";
        return false;
    }
    return OpenDevice(owner, portnr, devicePath, baud, parity, databits, stopbits, events,
                      writeBufferSize);
}

bool CSerialPort::OpenDevice(SerialPortOwner* owner, int portnr, const std::string& devicePath,
                             int baud, char parity, int databits, int stopbits, unsigned events,
                             std::size_t writeBufferSize) {
    StopMonitor();
    shutdown_ = false;
    writeRequest_ = false;
    suspended_ = false;
    if (wakeFd_ >= 0) {
        std::uint64_t drain = 0;
        [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &drain, sizeof drain);
    }
    {
        std::lock_guard lock(messageMutex_);
        messagePresent_ = false;
        messageDone_ = false;
    }

    const char* failedLabel = nullptr;
    int failedErr = 0;
    {
        std::lock_guard lock(portMutex_);
        owner_ = owner;
        portnr_ = portnr;
        events_ = events;
        writeBuffer_.assign(writeBufferSize, 0);
        bytesToWrite_ = 0;
        unsent_.clear();
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (devicePath.empty()) {
            openError_ = "serial port " + std::to_string(portnr) + ": not present on this machine";
            return false;
        }
        fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            openError_ = devicePath + ": " + std::strerror(errno);
            return false;
        }
        openError_.clear();
        // Not shared: a second opener of the line is refused by the driver.
        ::ioctl(fd_, TIOCEXCL);

        termios t{};
        if (::tcgetattr(fd_, &t) != 0) {
            failedLabel = "GetCommState()";
            failedErr = errno;
        } else if (!BuildSettings(t, baud, parity, databits, stopbits)) {
            failedLabel = "BuildCommDCB()";
            failedErr = EINVAL;
        } else if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
            failedLabel = "SetCommState()";
            failedErr = errno;
        } else {
            int rts = TIOCM_RTS;
            ::ioctl(fd_, TIOCMBIS, &rts);
        }
        ::tcflush(fd_, TCIOFLUSH);
    }
    if (failedLabel) {
        Report(failedLabel, failedErr);
    }
    return true;
}

bool CSerialPort::IsOpen() const {
    std::lock_guard lock(portMutex_);
    return fd_ >= 0;
}

termios CSerialPort::GetDCB() const {
    std::lock_guard lock(portMutex_);
    termios t{};
    if (fd_ >= 0) {
        ::tcgetattr(fd_, &t);
    }
    return t;
}

void CSerialPort::Report(const char* label, int err) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "WARNING:  %s Failed with the following error: \n%s\nPort: %d\n", label,
                  std::strerror(err), portnr_);
    notifier_.Notify(kSerialErrorCaption, text, NotifyIcon::Error);
}

void CSerialPort::Wake() {
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t r = ::write(wakeFd_, &one, sizeof one);
    }
}

bool CSerialPort::StartMonitor() {
    if (monitor_.joinable()) {
        return true;
    }
    shutdown_ = false;
    lineActive_ = true;
    try {
        // Alive from here on, so a close right after the start always waits.
        alive_ = true;
        started_ = false;
        monitor_ = std::thread(&CSerialPort::MonitorThread, this);
    } catch (const std::system_error&) {
        alive_ = false;
        return false;
    }
    // The monitor purges the line as it starts; bytes that arrive once this
    // returns are delivered.
    std::unique_lock lock(messageMutex_);
    messageChanged_.wait(lock, [&] { return started_; });
    return true;
}

bool CSerialPort::SuspendMonitor() {
    suspended_ = true;
    Wake();
    return true;
}

bool CSerialPort::ResumeMonitor() {
    suspended_ = false;
    Wake();
    return true;
}

void CSerialPort::StopMonitor() {
    if (!monitor_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(messageMutex_);
        shutdown_ = true;
    }
    messageChanged_.notify_all();
    Wake();
    if (monitor_.get_id() == std::this_thread::get_id()) {
        monitor_.detach();
    } else {
        monitor_.join();
    }
}

bool CSerialPort::ClosePort() {
    {
        std::lock_guard lock(portMutex_);
        if (fd_ < 0) {
            return false;
        }
        // Input only: every write was drained, and flushing the output
        // could still drop an acknowledgement the far end has not read yet
        // (a pseudo-terminal keeps it in the output queue).
        ::tcflush(fd_, TCIFLUSH);
    }
    StopMonitor();
    std::lock_guard lock(portMutex_);
    ::close(fd_);
    fd_ = -1;
    return true;
}

bool CSerialPort::SendToPort(const std::uint8_t* data, std::size_t length, bool atOnce) {
    std::vector<std::pair<const char*, int>> errors;
    {
        std::lock_guard lock(portMutex_);
        if (fd_ < 0) {
            return false;
        }
        bytesToWrite_ = std::min(length, writeBuffer_.size());
        std::copy_n(data, bytesToWrite_, writeBuffer_.begin());
        if (atOnce) {
            WriteLocked(errors);
        }
    }
    for (const auto& [label, err] : errors) {
        Report(label, err);
    }
    if (!atOnce) {
        writeRequest_ = true;
        Wake();
    }
    return true;
}

void CSerialPort::WriteLocked(std::vector<std::pair<const char*, int>>& errors) {
    if (fd_ < 0) {
        return;
    }
    // Pending input is discarded: the answer to this write starts clean.
    // Earlier writes were drained, so only input needs purging.
    ::tcflush(fd_, TCIFLUSH);
    std::size_t sent = 0;
    while (sent < bytesToWrite_) {
        const ssize_t n = ::write(fd_, writeBuffer_.data() + sent, bytesToWrite_ - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            errors.emplace_back("WriteFile()", errno);
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, kWriteTimeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            errors.emplace_back("GetOverlappedResults() in WriteFile()",
                                ready < 0 ? errno : ETIMEDOUT);
            break;
        }
    }
    ::tcdrain(fd_);
}

bool CSerialPort::Send(unsigned message, unsigned wParam) {
    {
        std::lock_guard lock(messageMutex_);
        if (shutdown_) {
            return false;
        }
        message_ = message;
        messageParam_ = wParam;
        messagePresent_ = true;
        messageDone_ = false;
    }
    messageChanged_.notify_all();
    if (owner_) {
        owner_->PortMessagePending();
    }
    std::unique_lock lock(messageMutex_);
    messageChanged_.wait(lock, [&] { return messageDone_ || shutdown_.load(); });
    messagePresent_ = false;
    return !shutdown_;
}

int CSerialPort::DispatchMessages(std::chrono::milliseconds wait) {
    unsigned message = 0;
    unsigned param = 0;
    {
        std::unique_lock lock(messageMutex_);
        if (!messageChanged_.wait_for(lock, wait, [&] { return messagePresent_; })) {
            return 0;
        }
        messagePresent_ = false;
        message = message_;
        param = messageParam_;
    }
    if (owner_) {
        owner_->OnPortMessage(message, param, portnr_);
    }
    {
        std::lock_guard lock(messageMutex_);
        messageDone_ = true;
    }
    messageChanged_.notify_all();
    return 1;
}

void CSerialPort::DeliverPending() {
    std::size_t i = 0;
    while (i < unsent_.size() && !suspended_ && !shutdown_) {
        if (!Send(WM_PORT_RXCHAR, unsent_[i])) {
            break;
        }
        ++i;
    }
    unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(i));
}

void CSerialPort::MonitorThread() {
    alive_ = true;
    {
        std::lock_guard lock(portMutex_);
        if (fd_ >= 0) {
            ::tcflush(fd_, TCIOFLUSH);
        }
    }
    {
        std::lock_guard lock(messageMutex_);
        started_ = true;
    }
    messageChanged_.notify_all();
    const bool wantsInput = (events_ & (EV_RXCHAR | EV_RXFLAG)) != 0;
    while (!shutdown_) {
        int fd = -1;
        {
            std::lock_guard lock(portMutex_);
            fd = fd_;
        }
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, POLLIN, 0}};
        const bool watchLine =
            fd >= 0 && lineActive_ && wantsInput && !suspended_ && unsent_.empty();
        if (watchLine) {
            fds[1].fd = fd;
        }
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            Report("WaitCommEvent()", errno);
            break;
        }
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
        }
        if (shutdown_) {
            break;
        }
        if (writeRequest_.exchange(false)) {
            std::vector<std::pair<const char*, int>> errors;
            {
                std::lock_guard lock(portMutex_);
                WriteLocked(errors);
            }
            for (const auto& [label, err] : errors) {
                Report(label, err);
            }
        }
        if (suspended_) {
            continue;
        }
        if (!unsent_.empty()) {
            DeliverPending();
            continue;
        }
        if (!watchLine || fds[1].revents == 0) {
            continue;
        }
        std::uint8_t buffer[256];
        ssize_t n = 0;
        int readErr = 0;
        if (fds[1].revents & POLLIN) {
            std::lock_guard lock(portMutex_);
            n = fd_ >= 0 ? ::read(fd_, buffer, sizeof buffer) : 0;
            readErr = n < 0 ? errno : 0;
        }
        if (n > 0) {
            const bool flag = (events_ & EV_RXFLAG) &&
                              std::find(buffer, buffer + n, eventChar_.load()) != buffer + n;
            if (flag && !Send(WM_PORT_RXFLAG, 0)) {
                break;
            }
            if (events_ & EV_RXCHAR) {
                unsent_.assign(buffer, buffer + n);
                DeliverPending();
            }
            continue;
        }
        if (n < 0 && (readErr == EAGAIN || readErr == EINTR)) {
            continue;
        }
        // A hung-up or failing line would wake the poll forever: report it
        // once and stop watching it; shutdown and writes are still served.
        lineActive_ = false;
        if (n < 0 && readErr != EIO) {
            Report("ReadFile()", readErr);
        }
        if ((events_ & EV_ERR) && !Send(WM_PORT_ERROR, 0)) {
            break;
        }
    }
    alive_ = false;
}

}  // namespace corvane
