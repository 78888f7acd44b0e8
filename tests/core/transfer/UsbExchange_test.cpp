#include "transfer/UsbExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "FileSizeLimit.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TransferTestProjects.h"
#include "platform/FileUtil.h"
#include "transfer/SimulatedCh375Device.h"
#include "transfer/TransferImport.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Packets = std::vector<std::vector<std::uint8_t>>;

InstrumentImage ImageOf(const Project& p) {
    InstrumentImage image;
    EXPECT_TRUE(InstrumentImage::FromProject(p, image));
    return image;
}

// A project of `zones` zones with `points` points in all, spread round robin.
Project ProjectOfSize(int zones, int points) {
    Project p;
    for (int k = 0; k < zones; ++k) {
        p.zones.push_back(testing::GridZone("0000", 0, 10, 10, 20, 0, 0, 0));
    }
    for (int i = 0; i < points; ++i) {
        ZoneRecord& z = p.zones[static_cast<std::size_t>(i % zones)];
        z.points.push_back({10 * z.PointCount(), 0, -i});
    }
    return p;
}

struct ExchangeRun {
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    std::vector<std::uint8_t> file;
    Packets packets;
    bool ended = false;
    std::atomic<int> endSignals{0};

    void Exchange(SimulatedCh375Device& device) {
        UsbExchange exchange(device, notifier, dir.File("QMT_TemDataFile.tem"));
        ASSERT_TRUE(exchange.Start([this] { ++endSignals; }));
        ended = exchange.WaitForEnd(10s);
        ASSERT_TRUE(ended);
        EXPECT_FALSE(exchange.WorkerRunning());
        ReadWholeFile(exchange.FilePath(), file);
        packets = device.Packets();
        EXPECT_FALSE(device.IsOpen());
    }
};

// The second (a, b) read packet of the directory phase starts the save; the
// packets in between are the extra directory blocks.
std::vector<int> ExtraDirectoryBlocks(const Packets& packets) {
    std::vector<int> extra;
    for (std::size_t i = 2; i < packets.size(); ++i) {
        if (packets[i].size() == 5 && packets[i][0] == 0 && packets[i][1] == 0) {
            break;
        }
        extra.push_back(packets[i][1]);
    }
    return extra;
}

TEST(UsbExchange, ProjectImageExchangeFileImportEndToEnd) {
    const Project source = testing::TransferableProject();
    SimulatedCh375Device device(ImageOf(source));
    ExchangeRun run;
    run.Exchange(device);

    EXPECT_EQ(run.notifier.Texts(), std::vector<std::string>{kTransferDoneText});
    EXPECT_EQ(run.endSignals.load(), 1);
    EXPECT_TRUE(device.GoodbyeReceived());
    ASSERT_GE(run.packets.size(), 3u);
    EXPECT_EQ(run.packets.front(), (std::vector<std::uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(run.packets[1], (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(run.packets.back(), (std::vector<std::uint8_t>{0, 0, 6, 0, 0, 0}));

    // Directory and point data, plus the 6 bytes the instrument adds.
    EXPECT_EQ(run.file.size(), 16u + 16u * 4 + 6u * 53 + 6u);
    Project imported;
    ASSERT_EQ(ImportTransferData(run.file, imported), ImportStatus::Ok);
    testing::ExpectSameTransferredZones(source, imported);
}

TEST(UsbExchange, ExtraDirectoryBlocksFollowTheZoneCount) {
    const struct {
        int zones;
        std::vector<int> extra;
    } cases[] = {{1, {}}, {3, {}}, {4, {1}}, {7, {1}}, {8, {1, 2}}, {12, {1, 2, 3}}};
    for (const auto& c : cases) {
        const Project source = ProjectOfSize(c.zones, 2 * c.zones);
        SimulatedCh375Device device(ImageOf(source));
        ExchangeRun run;
        run.Exchange(device);
        EXPECT_EQ(ExtraDirectoryBlocks(run.packets), c.extra) << c.zones << " zones";
        Project imported;
        EXPECT_EQ(ImportTransferData(run.file, imported), ImportStatus::Ok) << c.zones;
        testing::ExpectSameTransferredZones(source, imported);
    }
}

TEST(UsbExchange, BlockNumbersGoOutBigEndianAndTheLastBlockIsDiscarded) {
    // 3 zones: the directory is exactly one block; 60 points: 366 data bytes
    // fill blocks 252..257.
    const Project source = ProjectOfSize(3, 60);
    SimulatedCh375Device device(ImageOf(source));
    ExchangeRun run;
    run.Exchange(device);

    Packets reads;
    for (const auto& p : run.packets) {
        if (p.size() == 5) {
            reads.push_back({p[0], p[1]});
        }
    }
    const Packets expected{
        {0, 0},            // directory block 0
        {0, 0},   {0, 1},  // saved, then the discarded exchange
        {0, 252}, {0, 253}, {0, 254}, {0, 255}, {1, 0}, {1, 1}, {1, 2},  // its block is not used
    };
    EXPECT_EQ(reads, expected);
    EXPECT_EQ(run.file.size(), 64u + 366u);
    Project imported;
    ASSERT_EQ(ImportTransferData(run.file, imported), ImportStatus::Ok);
    testing::ExpectSameTransferredZones(source, imported);
}

TEST(UsbExchange, EmptyInstrumentIsToldOnceAndImportsEmpty) {
    SimulatedCh375Device device(ImageOf(Project{}));
    ExchangeRun run;
    run.Exchange(device);
    EXPECT_EQ(run.notifier.Texts(), std::vector<std::string>{kNoProjectText});
    EXPECT_FALSE(device.GoodbyeReceived());
    Project imported;
    EXPECT_EQ(ImportTransferData(run.file, imported), ImportStatus::Empty);
}

TEST(UsbExchange, BrokenExchangesEndSilentlyAndTheImportJudgesTheFile) {
    const Project source = ProjectOfSize(5, 80);
    struct Case {
        const char* what;
        SimulatedCh375Device::Faults faults;
        ImportStatus import;
    };
    SimulatedCh375Device::Faults unplug;
    unplug.unplugAfterBlocks = 6;  // blocks 0, 1, directory 0, 1, data 252, 253
    SimulatedCh375Device::Faults shortData;
    shortData.shortBlock = 254;
    SimulatedCh375Device::Faults shortDirectory;
    shortDirectory.shortBlock = 0;
    const Case cases[] = {
        {"unplugged mid-data", unplug, ImportStatus::ReceiveError},
        {"short data block", shortData, ImportStatus::ReceiveError},
        {"short directory block", shortDirectory, ImportStatus::ReceiveError},
    };
    for (const Case& c : cases) {
        SimulatedCh375Device device(ImageOf(source), c.faults);
        ExchangeRun run;
        run.Exchange(device);
        EXPECT_TRUE(run.notifier.Texts().empty()) << c.what;
        EXPECT_EQ(run.endSignals.load(), 1) << c.what;
        EXPECT_FALSE(device.GoodbyeReceived()) << c.what;
        Project imported;
        EXPECT_EQ(ImportTransferData(run.file, imported), c.import) << c.what;
    }
}

TEST(UsbExchange, DataBeyondTheLastBlockNumberEndsInsteadOfWrapping) {
    // 11 zones of 65535 points need more blocks than 16-bit numbers reach.
    std::vector<std::uint8_t> directory(16 + 16 * 11, 0);
    directory[5] = 11;
    for (int k = 0; k < 11; ++k) {
        directory[16 + 16 * k + 11] = 0xFF;
        directory[16 + 16 * k + 12] = 0xFF;
    }
    SimulatedCh375Device device(InstrumentImage::FromBytes(directory, {}));
    ExchangeRun run;
    run.Exchange(device);
    EXPECT_TRUE(run.notifier.Texts().empty());
    EXPECT_FALSE(device.GoodbyeReceived());
    ASSERT_FALSE(run.packets.empty());
    EXPECT_EQ(run.packets.back(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0, 0}));
    EXPECT_EQ(run.file.size(), directory.size() + (65536u - 252u) * 64u);
}

TEST(UsbExchange, AWrongHelloLengthIsToldAndReadAgainAFewTimesOnly) {
    const Project source = ProjectOfSize(2, 4);
    const int last = UsbExchange::kHelloAttempts;
    for (const int shortAnswers : {2, last - 1, last, 1000}) {
        SimulatedCh375Device::Faults faults;
        faults.shortHelloAnswers = shortAnswers;
        SimulatedCh375Device device(ImageOf(source), faults);
        ExchangeRun run;
        run.Exchange(device);
        const bool stops = shortAnswers >= last;
        std::vector<std::string> texts(std::min(shortAnswers, last - 1), kWrongReturnLengthText);
        texts.push_back(stops ? kWrongReturnLengthStopText : kTransferDoneText);
        EXPECT_EQ(run.notifier.Texts(), texts) << shortAnswers;
        EXPECT_EQ(run.endSignals.load(), 1) << shortAnswers;
        EXPECT_EQ(run.packets.size() == 1, stops) << "only the hello went out";
        Project imported;
        EXPECT_EQ(ImportTransferData(run.file, imported),
                  stops ? ImportStatus::ReceiveError : ImportStatus::Ok)
            << shortAnswers;
    }
}

TEST(UsbExchange, AFailedWriteIsToldInsteadOfTransferCompleteAndLeavesNoFile) {
    // A small file fails when it is closed (the bytes wait in the stream's
    // buffer until then), a large one while the blocks still come in.
    for (const int points : {4, 2000}) {
        SimulatedCh375Device device(ImageOf(ProjectOfSize(2, points)));
        testing::RecordingNotifier notifier;
        testing::TempDir dir;
        const std::string path = dir.File("QMT_TemDataFile.tem");
        UsbExchange exchange(device, notifier, path);
        {
            testing::FileSizeLimit limit(20);
            ASSERT_TRUE(exchange.Start());
            ASSERT_TRUE(exchange.WaitForEnd(10s));
        }
        EXPECT_TRUE(exchange.FileFailed()) << points;
        EXPECT_EQ(notifier.Texts(),
                  std::vector<std::string>{std::string(kTempFileWriteFailedText) + "\n" + path +
                                           ": " + std::strerror(EFBIG)})
            << points;
        EXPECT_FALSE(std::filesystem::exists(path)) << points;
        EXPECT_FALSE(device.GoodbyeReceived()) << points;
        EXPECT_FALSE(device.IsOpen()) << points;
    }
}

TEST(UsbExchange, DeviceFailuresUseTheDeviceCaption) {
    SimulatedCh375Device::Faults failOpen;
    failOpen.failOpen = true;
    SimulatedCh375Device::Faults noName;
    noName.noDeviceName = true;
    const struct {
        SimulatedCh375Device::Faults faults;
        const char* text;
    } startCases[] = {{failOpen, kOpenDeviceFailedText}, {noName, kCannotOpenDeviceText}};
    for (const auto& c : startCases) {
        SimulatedCh375Device device(ImageOf(ProjectOfSize(1, 1)), c.faults);
        testing::RecordingNotifier notifier;
        testing::TempDir dir;
        UsbExchange exchange(device, notifier, dir.File("t.tem"));
        EXPECT_FALSE(exchange.Start());
        ASSERT_EQ(notifier.Messages().size(), 1u);
        EXPECT_EQ(notifier.Messages()[0].text, c.text);
        EXPECT_EQ(notifier.Messages()[0].caption, kUsbCaption);
        EXPECT_EQ(notifier.Messages()[0].icon, NotifyIcon::Error);
        EXPECT_FALSE(device.IsOpen());
    }

    SimulatedCh375Device::Faults failHello;
    failHello.failHello = true;
    SimulatedCh375Device device(ImageOf(ProjectOfSize(1, 1)), failHello);
    ExchangeRun run;
    run.Exchange(device);
    ASSERT_EQ(run.notifier.Messages().size(), 1u);
    EXPECT_EQ(run.notifier.Messages()[0].text, kEndpointSendFailedText);
    EXPECT_EQ(run.notifier.Messages()[0].caption, kUsbCaption);
}

TEST(UsbExchange, TempFileFailureStopsBeforeTheDevice) {
    SimulatedCh375Device device(ImageOf(ProjectOfSize(1, 1)));
    testing::RecordingNotifier notifier;
    UsbExchange exchange(device, notifier, "/nonexistent-dir/QMT_TemDataFile.tem");
    EXPECT_FALSE(exchange.Start());
    EXPECT_EQ(notifier.Texts(),
              std::vector<std::string>{std::string(kTempFileInitFailedText) +
                                       "\n/nonexistent-dir/QMT_TemDataFile.tem: No such file or "
                                       "directory"});
    EXPECT_TRUE(device.Packets().empty());
    EXPECT_FALSE(device.IsOpen());
}

struct RecordingProgress : ProgressSink {
    mutable std::mutex mutex;
    std::vector<int> values;
    int cancelAfter = -1;  // reports a cancel once this many values came
    void SetProgress(int percent) override {
        std::lock_guard lock(mutex);
        values.push_back(percent);
    }
    bool IsCancelled() const override {
        std::lock_guard lock(mutex);
        return cancelAfter >= 0 && static_cast<int>(values.size()) >= cancelAfter;
    }
};

TEST(UsbExchange, ReportsProgressAndStopsWhenTheSinkCancels) {
    const Project source = ProjectOfSize(5, 200);
    {
        SimulatedCh375Device device(ImageOf(source));
        RecordingProgress progress;
        testing::RecordingNotifier notifier;
        testing::TempDir dir;
        UsbExchange exchange(device, notifier, dir.File("t.tem"));
        exchange.SetProgressSink(&progress);
        ASSERT_TRUE(exchange.Start());
        ASSERT_TRUE(exchange.WaitForEnd(10s));
        ASSERT_GE(progress.values.size(), 3u);
        EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end() - 2));
        EXPECT_EQ(progress.values[progress.values.size() - 2], 100);
        EXPECT_EQ(progress.values.back(), 0);
    }
    SimulatedCh375Device device(ImageOf(source));
    RecordingProgress progress;
    progress.cancelAfter = 3;
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    UsbExchange exchange(device, notifier, dir.File("t.tem"));
    exchange.SetProgressSink(&progress);
    ASSERT_TRUE(exchange.Start());
    ASSERT_TRUE(exchange.WaitForEnd(10s));
    EXPECT_TRUE(notifier.Texts().empty());
    EXPECT_FALSE(device.GoodbyeReceived());
    EXPECT_EQ(progress.values.size(), 4u);  // three blocks, then 0 at the end
    EXPECT_FALSE(std::filesystem::exists(dir.File("t.tem"))) << "a cancelled transfer's file";
}

TEST(UsbExchange, CancelBreaksOffABlockedReadAndWaitsForTheWorker) {
    SimulatedCh375Device::Faults silent;
    silent.noAnswer = true;
    SimulatedCh375Device device(ImageOf(ProjectOfSize(1, 1)), silent);
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    std::atomic<int> ends{0};
    {
        UsbExchange exchange(device, notifier, dir.File("t.tem"));
        ASSERT_TRUE(exchange.Start([&] { ++ends; }));
        for (int i = 0; i < 400 && !device.ReadPending(); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(device.ReadPending());
        EXPECT_FALSE(exchange.WaitForEnd(50ms));
        const auto before = std::chrono::steady_clock::now();
        exchange.Cancel();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
        EXPECT_FALSE(exchange.WorkerRunning());
    }
    EXPECT_EQ(ends.load(), 1);
    EXPECT_TRUE(notifier.Texts().empty());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.CloseCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("t.tem")));

    // Destruction alone cancels too.
    SimulatedCh375Device slow(ImageOf(ProjectOfSize(1, 1)), silent);
    {
        UsbExchange exchange(slow, notifier, dir.File("u.tem"));
        ASSERT_TRUE(exchange.Start());
    }
    EXPECT_FALSE(slow.IsOpen());
}

}  // namespace
}  // namespace corvane
