#include "transfer/CSerialPort.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "RecordingNotifier.h"
#include "TempDir.h"
#include "transfer/PseudoTerminal.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

int ThreadCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d)) {
            n += e->d_name[0] != '.';
        }
        ::closedir(d);
    }
    return n;
}

struct Owner : SerialPortOwner {
    std::vector<std::uint8_t> bytes;
    std::vector<long> ports;
    std::vector<unsigned> others;
    std::function<void()> onByte;
    long OnPortMessage(unsigned message, unsigned wParam, long lParam) override {
        if (message == WM_PORT_RXCHAR) {
            bytes.push_back(static_cast<std::uint8_t>(wParam));
            ports.push_back(lParam);
            if (onByte) {
                onByte();
            }
        } else {
            others.push_back(message);
        }
        return 1;
    }
};

void WriteMaster(const PseudoTerminal& pty, const std::string& text) {
    ASSERT_EQ(::write(pty.MasterFd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string ReadMaster(const PseudoTerminal& pty, std::size_t want) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (got.size() < want && std::chrono::steady_clock::now() < until) {
        char buf[256];
        const ssize_t n = ::read(pty.MasterFd(), buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<std::size_t>(n));
        } else {
            std::this_thread::sleep_for(2ms);
        }
    }
    return got;
}

// Pumps the port's notifications on this thread until `done` or 3 s.
template <typename F>
void PumpUntil(CSerialPort& port, F done) {
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (!done() && std::chrono::steady_clock::now() < until) {
        port.DispatchMessages(10ms);
    }
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A sanitizer's runtime may start a helper thread of its own with the
        // first thread of the process (ThreadSanitizer does): one started
        // here first is not counted as the port's.
        std::thread([] {}).join();
        threadsBefore_ = ThreadCount();
        ASSERT_TRUE(pty.Open());
    }
    void TearDown() override { EXPECT_EQ(ThreadCount(), threadsBefore_) << "thread left running"; }

    testing::RecordingNotifier notifier;
    PseudoTerminal pty;
    Owner owner;
    int threadsBefore_ = 0;
};

TEST_F(SerialPortTest, PortNumbersOutside1To10AndAMissingOwnerAreRefused) {
    CSerialPort port(notifier);
    EXPECT_FALSE(port.OpenPort(&owner, 0, pty.SlavePath()));
    EXPECT_FALSE(port.OpenPort(&owner, 11, pty.SlavePath()));
    EXPECT_FALSE(port.OpenPort(&owner, 0));
    EXPECT_FALSE(port.OpenPort(&owner, 11));
    EXPECT_FALSE(port.OpenPort(nullptr, 1, pty.SlavePath()));
    EXPECT_FALSE(port.IsOpen());
    for (int n : {1, 10}) {
        EXPECT_TRUE(port.OpenPort(&owner, n, pty.SlavePath())) << n;
        EXPECT_EQ(port.PortNumber(), n);
        EXPECT_TRUE(port.ClosePort());
    }
    EXPECT_FALSE(port.ClosePort());
    EXPECT_TRUE(notifier.Messages().empty());
    EXPECT_FALSE(port.OpenPort(&owner, 1, "/dev/nonexistent-tty"));
}

TEST(SerialDevices, ByIdFirstThenUsbAcmAndOnBoardPortsInNumericOrder) {
    testing::TempDir dev;
    namespace fs = std::filesystem;
    for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "ttyUSB10",
                             "ttyprintk", "tty0", "ttyS"}) {
        std::ofstream(dev.File(name)).put('x');
    }
    fs::create_directories(dev.Path() / "serial" / "by-id");
    fs::create_symlink("../../ttyUSB1", dev.Path() / "serial" / "by-id" / "usb-FTDI_b");
    fs::create_symlink("../../ttyACM0", dev.Path() / "serial" / "by-id" / "usb-Arduino_a");
    const std::vector<std::string> expected{dev.File("serial/by-id/usb-Arduino_a"),
                                            dev.File("serial/by-id/usb-FTDI_b"),
                                            dev.File("ttyUSB0"),
                                            dev.File("ttyUSB10"),
                                            dev.File("ttyS2"),
                                            dev.File("ttyS10")};
    EXPECT_EQ(CSerialPort::SerialDevices(dev.Path().string()), expected);
}

TEST(SerialDevices, TheEnvironmentNamesTheDeviceOfAPortNumber) {
    const std::vector<std::string> scanned{"/dev/ttyUSB0", "/dev/ttyS0"};
    ::setenv("CORVANE_COM2", "/dev/pts/7", 1);
    EXPECT_EQ(CSerialPort::PortDevicePath(1, scanned), "/dev/ttyUSB0");
    EXPECT_EQ(CSerialPort::PortDevicePath(2, scanned), "/dev/pts/7");
    EXPECT_EQ(CSerialPort::PortDevicePath(3, scanned), "") << "listed, but no device behind it";
    EXPECT_EQ(CSerialPort::PortDevicePath(11, scanned), "");
    ::unsetenv("CORVANE_COM2");
    EXPECT_EQ(CSerialPort::PortDevicePath(2, scanned), "/dev/ttyS0");
}

TEST_F(SerialPortTest, OpensRaw8N1AtTheGivenBaud) {
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 2, pty.SlavePath(), 19200, 'N', 8, 1, EV_RXCHAR, 512));
    const termios t = port.GetDCB();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(port.GetWriteBufferSize(), 512u);
    EXPECT_EQ(port.GetCommEvents(), EV_RXCHAR);
}

TEST_F(SerialPortTest, EveryByteReachesTheOwnerInOrderOnItsThread) {
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 3, pty.SlavePath()));
    ASSERT_TRUE(port.StartMonitor());
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    const auto self = std::this_thread::get_id();
    bool onOwnerThread = true;
    owner.onByte = [&] { onOwnerThread = onOwnerThread && std::this_thread::get_id() == self; };
    WriteMaster(pty, all + all);
    PumpUntil(port, [&] { return owner.bytes.size() >= 512; });
    ASSERT_EQ(owner.bytes.size(), 512u);
    for (std::size_t i = 0; i < 512; ++i) {
        ASSERT_EQ(owner.bytes[i], i % 256) << i;
    }
    EXPECT_EQ(owner.ports, std::vector<long>(512, 3));
    EXPECT_TRUE(onOwnerThread);
    EXPECT_TRUE(port.ClosePort());
}

TEST_F(SerialPortTest, QueuedAndImmediateWritesReachTheLine) {
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath(), 19200, 'N', 8, 1, EV_RXCHAR, 8));
    ASSERT_TRUE(port.StartMonitor());
    ASSERT_TRUE(port.SendToPort(reinterpret_cast<const std::uint8_t*>("QMT1.0"), 6, false));
    EXPECT_EQ(ReadMaster(pty, 6), "QMT1.0");
    ASSERT_TRUE(port.SendToPort(reinterpret_cast<const std::uint8_t*>("ok"), 2, true));
    EXPECT_EQ(ReadMaster(pty, 2), "ok");
    // At most the write buffer's size goes out.
    ASSERT_TRUE(port.SendToPort(reinterpret_cast<const std::uint8_t*>("0123456789"), 10, true));
    EXPECT_EQ(ReadMaster(pty, 8), "01234567");
    port.ClosePort();
    EXPECT_FALSE(port.SendToPort(reinterpret_cast<const std::uint8_t*>("x"), 1, true));
}

TEST_F(SerialPortTest, AQueuedWriteDiscardsInputNotYetRead) {
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath()));
    ASSERT_TRUE(port.StartMonitor());
    port.SuspendMonitor();
    std::this_thread::sleep_for(20ms);
    WriteMaster(pty, "stale");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(port.DispatchMessages(10ms), 0);  // suspended: nothing delivered
    ASSERT_TRUE(port.SendToPort(reinterpret_cast<const std::uint8_t*>("QMT1.0"), 6, false));
    EXPECT_EQ(ReadMaster(pty, 6), "QMT1.0");
    port.ResumeMonitor();
    WriteMaster(pty, "fresh");
    PumpUntil(port, [&] { return owner.bytes.size() >= 5; });
    std::this_thread::sleep_for(30ms);
    port.DispatchMessages(10ms);
    EXPECT_EQ(std::string(owner.bytes.begin(), owner.bytes.end()), "fresh");
}

TEST_F(SerialPortTest, SuspendedBytesArriveAfterTheResume) {
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath()));
    ASSERT_TRUE(port.StartMonitor());
    WriteMaster(pty, "ab");
    PumpUntil(port, [&] { return owner.bytes.size() >= 2; });
    port.SuspendMonitor();
    std::this_thread::sleep_for(20ms);
    WriteMaster(pty, "cd");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(port.DispatchMessages(20ms), 0);
    port.ResumeMonitor();
    PumpUntil(port, [&] { return owner.bytes.size() >= 4; });
    EXPECT_EQ(std::string(owner.bytes.begin(), owner.bytes.end()), "abcd");
}

TEST_F(SerialPortTest, CloseReturnsPromptlyWhateverTheMonitorWaitsFor) {
    // Waiting on the idle line.
    {
        CSerialPort port(notifier);
        ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath()));
        ASSERT_TRUE(port.StartMonitor());
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(port.MonitorAlive());
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(port.ClosePort());
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
        EXPECT_FALSE(port.MonitorAlive());
    }
    // Blocked handing a byte to an owner that never dispatches.
    {
        CSerialPort port(notifier);
        ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath()));
        ASSERT_TRUE(port.StartMonitor());
        WriteMaster(pty, "xyz");
        std::this_thread::sleep_for(50ms);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(port.ClosePort());
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
    }
    // Closed from inside the owner's handler.
    {
        CSerialPort port(notifier);
        ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath()));
        ASSERT_TRUE(port.StartMonitor());
        owner.onByte = [&] { port.ClosePort(); };
        WriteMaster(pty, "12");
        PumpUntil(port, [&] { return !port.IsOpen(); });
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.MonitorAlive());
    }
    // Destroyed while the monitor runs.
    {
        CSerialPort port(notifier);
        ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath()));
        ASSERT_TRUE(port.StartMonitor());
    }
}

TEST_F(SerialPortTest, ADeviceThatRefusesItsSettingsStillOpensAndIsMonitored) {
    testing::TempDir dir;
    const std::string fifo = dir.File("line");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 4, fifo));
    ASSERT_EQ(notifier.Messages().size(), 1u);
    EXPECT_EQ(notifier.Messages()[0].caption, kSerialErrorCaption);
    EXPECT_EQ(notifier.Messages()[0].icon, NotifyIcon::Error);
    EXPECT_EQ(notifier.Messages()[0].text,
              std::string("WARNING:  GetCommState() Failed with the following error: \n") +
                  std::strerror(ENOTTY) + "\nPort: 4\n");
    ASSERT_TRUE(port.StartMonitor());
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "hi", 2), 2);
    PumpUntil(port, [&] { return owner.bytes.size() >= 2; });
    ::close(writer);
    EXPECT_EQ(std::string(owner.bytes.begin(), owner.bytes.end()), "hi");
    port.ClosePort();

    testing::RecordingNotifier other;
    CSerialPort badBaud(other);
    EXPECT_TRUE(badBaud.OpenPort(&owner, 1, pty.SlavePath(), 12345));
    ASSERT_EQ(other.Messages().size(), 1u);
    EXPECT_NE(other.Messages()[0].text.find("BuildCommDCB()"), std::string::npos);
}

TEST_F(SerialPortTest, EventCharacterRaisesRxFlagBeforeTheBytes) {
    CSerialPort port(notifier);
    ASSERT_TRUE(port.OpenPort(&owner, 1, pty.SlavePath(), 19200, 'N', 8, 1,
                              EV_RXCHAR | EV_RXFLAG | EV_ERR, 512));
    port.SetEventChar('!');
    ASSERT_TRUE(port.StartMonitor());
    WriteMaster(pty, "a!");
    PumpUntil(port, [&] { return owner.bytes.size() >= 2; });
    EXPECT_EQ(owner.others, std::vector<unsigned>{WM_PORT_RXFLAG});
    // A hung-up line is reported once as a line error, then left alone.
    pty.Close();
    PumpUntil(port, [&] { return owner.others.size() >= 2; });
    EXPECT_EQ(owner.others, (std::vector<unsigned>{WM_PORT_RXFLAG, WM_PORT_ERROR}));
    EXPECT_EQ(port.DispatchMessages(50ms), 0);
    EXPECT_TRUE(port.ClosePort());
}

}  // namespace
}  // namespace corvane
