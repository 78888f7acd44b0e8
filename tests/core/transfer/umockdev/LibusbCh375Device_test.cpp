// The libusb code of the instrument transfer against a USB device that
// umockdev emulates: the test bed provides the device's sysfs entry and its
// usbfs node, and the ioctls libusb sends to that node (claim, submit and
// reap of bulk URBs, discard) are answered here by a simulated instrument.
// Runs under umockdev-wrapper (its preload library); without it, it skips.

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "RecordingNotifier.h"
#include "TempDir.h"
#include "platform/FileUtil.h"
#include "transfer/InstrumentImage.h"
#include "transfer/LibusbCh375Device.h"
#include "transfer/SimulatedCh375Device.h"
#include "transfer/TransferImport.h"
#include "transfer/TransferTexts.h"
#include "transfer/UsbExchange.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr char kDevNode[] = "/dev/bus/usb/001/002";

// Device, configuration, interface and the two bulk endpoints of the chip.
constexpr char kDescriptors[] =
    "12011001FF0000084843375500010000 0001"  // device: 4348:5537, one configuration
    "0902200001010080 32"                    // configuration: 32 bytes, one interface
    "0904000002FF000000"                     // interface 0: two endpoints, vendor class
    "07050202400000"                         // bulk OUT 0x02, 64 bytes
    "07058202400000";                        // bulk IN 0x82, 64 bytes

std::string Hex(const char* spaced) {
    std::string hex;
    for (const char* p = spaced; *p; ++p) {
        if (*p != ' ') {
            hex.push_back(*p);
        }
    }
    return hex;
}

std::string DeviceDescription() {
    const std::string descriptors = Hex(kDescriptors);
    return "P: /devices/pci0000:00/0000:00:14.0/usb1/1-1\n"
           "N: bus/usb/001/002=" +
           descriptors +
           "\n"
           "E: BUSNUM=001\n"
           "E: DEVNAME=/dev/bus/usb/001/002\n"
           "E: DEVNUM=002\n"
           "E: DEVTYPE=usb_device\n"
           "E: DRIVER=usb\n"
           "E: MAJOR=189\n"
           "E: MINOR=1\n"
           "E: PRODUCT=4348/5537/100\n"
           "E: SUBSYSTEM=usb\n"
           "A: bConfigurationValue=1\n"
           "A: bDeviceClass=ff\n"
           "A: bNumConfigurations=1\n"
           "A: busnum=1\n"
           "A: devnum=2\n"
           "A: dev=189:1\n"
           "A: idProduct=5537\n"
           "A: idVendor=4348\n"
           "A: speed=12\n"
           "H: descriptors=" +
           descriptors + "\n";
}

// The usbfs side of the emulated device: URBs go to and come from the
// simulated instrument.
class EmulatedBus {
public:
    explicit EmulatedBus(SimulatedCh375Device& instrument) : instrument_(instrument) {
        instrument_.OpenDevice(0);
    }
    ~EmulatedBus() {
        for (Urb& u : pending_) {
            g_object_unref(u.urb);
        }
        for (Urb& u : done_) {
            g_object_unref(u.urb);
        }
    }

    static gboolean HandleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<EmulatedBus*>(self)->Handle(client);
    }

    std::vector<unsigned long> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int Discards() {
        std::lock_guard lock(mutex_);
        return discards_;
    }
    bool InPending() {
        std::lock_guard lock(mutex_);
        return !pending_.empty();
    }

private:
    struct Urb {
        UMockdevIoctlData* urb;     // the client's struct usbdevfs_urb
        UMockdevIoctlData* buffer;  // its data buffer
    };

    gboolean Handle(UMockdevIoctlClient* client) {
        std::lock_guard lock(mutex_);
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        requests_.push_back(request);
        if (std::getenv("CORVANE_TRACE_USBFS")) {
            std::fprintf(stderr, "usbfs ioctl %#lx\n", request);
        }
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        GError* error = nullptr;
        switch (request) {
            case USBDEVFS_GET_CAPABILITIES: {
                UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, 4, &error);
                std::uint32_t value =
                    USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
                umockdev_ioctl_data_update(caps, 0, reinterpret_cast<guint8*>(&value), 4);
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            }
            case USBDEVFS_CLAIMINTERFACE:
            case USBDEVFS_DISCONNECT_CLAIM:  // no kernel driver to disconnect
            case USBDEVFS_RELEASEINTERFACE:
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            case USBDEVFS_GETDRIVER:
            case USBDEVFS_IOCTL:
                umockdev_ioctl_client_complete(client, -1, ENODATA);
                return TRUE;
            case USBDEVFS_SUBMITURB: {
                UMockdevIoctlData* urbData =
                    umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
                auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
                UMockdevIoctlData* buffer =
                    umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                static_cast<gsize>(urb->buffer_length), &error);
                g_object_ref(urbData);
                Urb u{urbData, buffer};
                if (!(urb->endpoint & 0x80)) {
                    std::size_t length = static_cast<std::size_t>(urb->buffer_length);
                    const bool ok = instrument_.WriteData(buffer->data, length);
                    Finish(u, ok ? 0 : -EPIPE, static_cast<int>(length), nullptr);
                    done_.push_back(u);
                } else {
                    pending_.push_back(u);
                    ServeReads();
                }
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            }
            case USBDEVFS_DISCARDURB: {
                const gulong address = *reinterpret_cast<gulong*>(arg->data);
                for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                    if (it->urb->client_addr == address) {
                        ++discards_;
                        Finish(*it, -ENOENT, 0, nullptr);
                        done_.push_back(*it);
                        pending_.erase(it);
                        umockdev_ioctl_client_complete(client, 0, 0);
                        return TRUE;
                    }
                }
                umockdev_ioctl_client_complete(client, -1, EINVAL);
                return TRUE;
            }
            case USBDEVFS_REAPURB:
            case USBDEVFS_REAPURBNDELAY: {
                ServeReads();
                if (done_.empty()) {
                    umockdev_ioctl_client_complete(client, -1, EAGAIN);
                    return TRUE;
                }
                Urb u = done_.front();
                done_.pop_front();
                UMockdevIoctlData* slot =
                    umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
                umockdev_ioctl_data_set_ptr(slot, 0, u.urb);
                g_object_unref(u.urb);
                umockdev_ioctl_client_complete(client, 0, 0);
                return TRUE;
            }
            default:
                umockdev_ioctl_client_complete(client, -1, ENOTTY);
                return TRUE;
        }
    }

    // Completes waiting IN URBs for which the instrument has an answer.
    void ServeReads() {
        while (!pending_.empty() && instrument_.AnswerReady()) {
            Urb u = pending_.front();
            pending_.pop_front();
            auto* urb = reinterpret_cast<usbdevfs_urb*>(u.urb->data);
            // The chip sends whole packets: a buffer smaller than the answer
            // overflows, as on a real bus.
            std::vector<std::uint8_t> answer(LibusbCh375Device::kPacketSize);
            std::size_t length = answer.size();
            const bool ok = instrument_.ReadData(answer.data(), length);
            const int room = urb->buffer_length;
            const int status = !ok ? -EPIPE : static_cast<int>(length) > room ? -EOVERFLOW : 0;
            Finish(u, status, std::min(static_cast<int>(length), room), answer.data());
            done_.push_back(u);
        }
    }

    static void Finish(Urb& u, int status, int actual, const std::uint8_t* data) {
        if (data && actual > 0) {
            umockdev_ioctl_data_update(u.buffer, 0, const_cast<guint8*>(data), actual);
        }
        auto* urb = reinterpret_cast<usbdevfs_urb*>(u.urb->data);
        urb->status = status;
        urb->actual_length = actual;
        umockdev_ioctl_data_update(u.urb, offsetof(usbdevfs_urb, status),
                                   reinterpret_cast<guint8*>(&urb->status), sizeof urb->status);
        umockdev_ioctl_data_update(u.urb, offsetof(usbdevfs_urb, actual_length),
                                   reinterpret_cast<guint8*>(&urb->actual_length),
                                   sizeof urb->actual_length);
    }

    SimulatedCh375Device& instrument_;
    std::mutex mutex_;
    std::deque<Urb> pending_;
    std::deque<Urb> done_;
    std::vector<unsigned long> requests_;
    int discards_ = 0;
};

class LibusbUnderUmockdev : public ::testing::Test {
protected:
    void SetUp() override {
        const char* preload = std::getenv("LD_PRELOAD");
        if (!preload || !std::strstr(preload, "umockdev-preload")) {
            GTEST_SKIP() << "needs umockdev-wrapper";
        }
        testbed_ = umockdev_testbed_new();
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_add_from_string(testbed_, DeviceDescription().c_str(), &error))
            << (error ? error->message : "");
    }
    void TearDown() override {
        if (testbed_) {
            if (handler_) {
                umockdev_testbed_detach_ioctl(testbed_, kDevNode, nullptr);
                g_object_unref(handler_);
            }
            g_object_unref(testbed_);
        }
    }

    void Attach(EmulatedBus& bus) {
        handler_ = umockdev_ioctl_base_new();
        g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&EmulatedBus::HandleIoctl), &bus);
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_attach_ioctl(testbed_, kDevNode, handler_, &error))
            << (error ? error->message : "");
    }

    UMockdevTestbed* testbed_ = nullptr;
    UMockdevIoctlBase* handler_ = nullptr;
};

Project SmallProject() {
    Project p;
    for (int k = 0; k < 5; ++k) {
        ZoneRecord z;
        z.zoneName.SetUtf8(std::string("00") + char('A' + k) + "1");
        z.testType = k % 2;
        z.spacingX = 10 + k;
        z.spacingY = 20;
        z.temperature = 20 + k;
        for (int i = 0; i < 9; ++i) {
            z.points.push_back({(i % 3) * z.spacingX, (i / 3) * z.spacingY, -150 - 17 * i - k});
        }
        p.zones.push_back(std::move(z));
    }
    return p;
}

TEST_F(LibusbUnderUmockdev, EnumeratesClaimsWritesAndReadsThroughLibusb) {
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(SmallProject(), image));
    SimulatedCh375Device instrument(image);
    EmulatedBus bus(instrument);
    Attach(bus);

    LibusbCh375Device device;
    ASSERT_TRUE(device.OpenDevice(0)) << device.LastError();
    EXPECT_EQ(device.GetDeviceName(0), kDevNode);

    const std::uint8_t hello[4] = {4, 0, 0, 0};
    std::size_t length = sizeof hello;
    ASSERT_TRUE(device.WriteData(hello, length));
    EXPECT_EQ(length, 4u);
    std::uint8_t answer[64] = {};
    length = 2;
    ASSERT_TRUE(device.ReadData(answer, length));
    EXPECT_EQ(length, 2u);

    const std::uint8_t block0[5] = {0, 0, 0, 0, 0};
    length = sizeof block0;
    ASSERT_TRUE(device.WriteData(block0, length));
    length = 64;
    ASSERT_TRUE(device.ReadData(answer, length));
    ASSERT_EQ(length, 64u);
    EXPECT_EQ(answer[5], 5);  // the zone count
    // Fewer bytes wanted than the chip sends: the packet is taken whole and cut.
    length = 5;
    ASSERT_TRUE(device.WriteData(block0, length));
    length = 10;
    ASSERT_TRUE(device.ReadData(answer, length));
    EXPECT_EQ(length, 10u);
    device.CloseDevice(0);

    const std::vector<unsigned long> requests = bus.Requests();
    auto count = [&](unsigned long r) { return std::count(requests.begin(), requests.end(), r); };
    EXPECT_EQ(count(USBDEVFS_CLAIMINTERFACE) + count(USBDEVFS_DISCONNECT_CLAIM), 1);
    EXPECT_EQ(count(USBDEVFS_RELEASEINTERFACE), 1);
    EXPECT_EQ(count(USBDEVFS_SUBMITURB), 6);
    const auto packets = instrument.Packets();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0], std::vector<std::uint8_t>(hello, hello + 4));
}

TEST_F(LibusbUnderUmockdev, WholeExchangeThroughLibusbImportsTheProject) {
    const Project source = SmallProject();
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(source, image));
    SimulatedCh375Device instrument(image);
    EmulatedBus bus(instrument);
    Attach(bus);

    LibusbCh375Device device;
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    UsbExchange exchange(device, notifier, dir.File("QMT_TemDataFile.tem"));
    ASSERT_TRUE(exchange.Start());
    ASSERT_TRUE(exchange.WaitForEnd(30s));
    EXPECT_EQ(notifier.Texts(), std::vector<std::string>{kTransferDoneText});
    EXPECT_TRUE(instrument.GoodbyeReceived());

    std::vector<std::uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(exchange.FilePath(), file));
    Project imported;
    ASSERT_EQ(ImportTransferData(file, imported), ImportStatus::Ok);
    ASSERT_EQ(imported.ZoneCount(), source.ZoneCount());
    for (int k = 0; k < source.ZoneCount(); ++k) {
        EXPECT_EQ(imported.zones[k].zoneName.Utf8(), source.zones[k].zoneName.Utf8());
        EXPECT_EQ(imported.zones[k].points, source.zones[k].points);
    }
}

TEST_F(LibusbUnderUmockdev, TransfersOnBothEndpointsAtOnceEachEndWithTheirOwnData) {
    // A reader and a writer on two threads: every call that ends wakes all
    // waiters, so a waiter often sees its transfer done and returns while the
    // completion callback that finished it is still running on the event
    // thread. Run under ThreadSanitizer this catches a callback that touches
    // the waiter's state after letting it go.
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(SmallProject(), image));
    const std::vector<std::uint8_t> memory = image.Memory();
    SimulatedCh375Device instrument(image);
    EmulatedBus bus(instrument);
    Attach(bus);

    LibusbCh375Device device;
    ASSERT_TRUE(device.OpenDevice(0)) << device.LastError();
    constexpr int kRounds = 1500;
    constexpr int kBlocks = 4;
    int written = 0;
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) {
            const std::uint8_t packet[5] = {0, static_cast<std::uint8_t>(i % kBlocks), 0, 0, 0};
            std::size_t length = sizeof packet;
            if (!device.WriteData(packet, length) || length != sizeof packet) {
                break;
            }
            ++written;
        }
        if (written < kRounds) {
            device.AbortRead(0);  // no answer will come for the reader
        }
    });
    int read = 0;
    int wrong = 0;
    for (int i = 0; i < kRounds; ++i) {
        std::uint8_t block[64] = {};
        std::size_t length = sizeof block;
        if (!device.ReadData(block, length)) {
            break;
        }
        const auto from = memory.begin() + (i % kBlocks) * 64;
        if (length != 64 || !std::equal(from, from + 64, block)) {
            ++wrong;
        }
        ++read;
    }
    writer.join();
    device.CloseDevice(0);
    EXPECT_EQ(written, kRounds);
    EXPECT_EQ(read, kRounds);
    EXPECT_EQ(wrong, 0);
}

TEST_F(LibusbUnderUmockdev, AbortCancelsABlockedReadFromAnotherThread) {
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(SmallProject(), image));
    SimulatedCh375Device::Faults silent;
    silent.noAnswer = true;
    SimulatedCh375Device instrument(image, silent);
    EmulatedBus bus(instrument);
    Attach(bus);

    LibusbCh375Device device;
    ASSERT_TRUE(device.OpenDevice(0)) << device.LastError();
    std::thread aborter([&] {
        for (int i = 0; i < 400 && !bus.InPending(); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        device.AbortRead(0);
    });
    std::uint8_t answer[64];
    std::size_t length = 64;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(device.ReadData(answer, length));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
    aborter.join();
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(bus.Discards(), 1);

    // An abort with nothing in flight fails the next read at once.
    device.AbortRead(0);
    length = 64;
    EXPECT_FALSE(device.ReadData(answer, length));
    device.CloseDevice(0);
}

}  // namespace
}  // namespace corvane
