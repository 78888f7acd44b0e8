#include "transfer/SerialFrameReceiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FileSizeLimit.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TransferBytes.h"
#include "platform/FileUtil.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

struct Host : SerialFrameHost {
    std::vector<std::chrono::milliseconds> timerStarts;
    int timerStops = 0;
    std::string acks;
    int ends = 0;
    int failures = 0;
    void RestartTimer1(std::chrono::milliseconds period) override { timerStarts.push_back(period); }
    void StopTimer1() override { ++timerStops; }
    void SendAck(const std::uint8_t* data, std::size_t length) override {
        acks.append(reinterpret_cast<const char*>(data), length);
    }
    void EndTransferOk() override { ++ends; }
    void EndTransferFailed() override { ++failures; }
};

struct Receiving {
    Host host;
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    TransferFile file;
    SerialFrameReceiver receiver{host, notifier, file};

    Receiving() {
        EXPECT_TRUE(file.Create(dir.File("f.tem")));
        receiver.Reset(2);
    }
    void Feed(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) {
            EXPECT_EQ(receiver.OnRxChar(b, 2), 1);
        }
    }
    std::vector<std::uint8_t> FileBytes() {
        file.Close();
        std::vector<std::uint8_t> bytes;
        ReadWholeFile(dir.File("f.tem"), bytes);
        return bytes;
    }
};

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> Frame(int points = 2) {
    testing::TransferZone z;
    for (int i = 0; i < points; ++i) {
        z.points.push_back({i % 100, i / 100, static_cast<std::uint16_t>(0x8000 | (300 + i))});
    }
    return testing::TransferBytes({z});  // 16 + 16 + 6 per point
}

TEST(SerialFrameReceiver, ACompleteFrameIsFiledAcknowledgedAndEndsTheTransfer) {
    Receiving r;
    const std::vector<std::uint8_t> frame = Frame();
    std::vector<std::uint8_t> head(frame.begin(), frame.end() - 1);
    r.Feed(head);
    EXPECT_EQ(r.host.ends, 0);
    EXPECT_EQ(r.host.timerStarts, std::vector<std::chrono::milliseconds>{88ms});
    r.Feed({frame.back()});
    EXPECT_EQ(r.host.ends, 1);
    EXPECT_EQ(r.host.acks, "ok");
    EXPECT_EQ(r.host.timerStops, 1);
    EXPECT_EQ(r.notifier.Texts(), std::vector<std::string>{kTransferDoneText});
    EXPECT_EQ(r.receiver.ExpectedLength(), -1);
    EXPECT_FALSE(r.file.IsOpen());
    // Later bytes change nothing.
    r.Feed(frame);
    EXPECT_EQ(r.host.ends, 1);
    EXPECT_EQ(r.FileBytes(), frame);
}

TEST(SerialFrameReceiver, AFailedWriteIsToldInsteadOfTransferCompleteAndLeavesNoFile) {
    // A small frame fails when the file is closed (the bytes wait in the
    // stream's buffer until then), a large one while it is still coming in.
    for (const int points : {2, 2000}) {
        Receiving r;
        const std::vector<std::uint8_t> frame = Frame(points);
        {
            testing::FileSizeLimit limit(20);
            r.Feed(frame);
        }
        EXPECT_EQ(r.host.ends, 0) << points;
        EXPECT_EQ(r.host.failures, 1) << points;
        EXPECT_EQ(r.host.acks, "") << points;
        EXPECT_EQ(r.host.timerStops, 1) << points;
        ASSERT_EQ(r.notifier.Texts().size(), 1u) << points;
        EXPECT_EQ(r.notifier.Texts()[0], std::string(kTempFileWriteFailedText) + "\n" +
                                             r.dir.File("f.tem") + ": " + std::strerror(EFBIG))
            << points;
        EXPECT_FALSE(r.file.IsOpen());
        EXPECT_FALSE(std::filesystem::exists(r.dir.File("f.tem"))) << points;
        // Nothing more happens until the next transfer.
        r.Feed(frame);
        EXPECT_EQ(r.host.failures + r.host.ends, 1) << points;
    }
}

TEST(SerialFrameReceiver, StrayBytesBeforeTheSyncPairNeverReachTheFile) {
    const std::string strays[] = {"", "x", "Q", "QQ", "QxQ", "MQ", "\x51\x00", "ok QxQ", "MMQ"};
    for (const std::string& stray : strays) {
        Receiving r;
        std::vector<std::uint8_t> bytes = Bytes(stray);
        const std::vector<std::uint8_t> frame = Frame();
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        r.Feed(bytes);
        EXPECT_EQ(r.host.ends, 1) << stray;
        EXPECT_EQ(r.FileBytes(), frame) << stray;
    }
}

TEST(SerialFrameReceiver, AShortAnnouncedLengthCompletesAtTheNinthByte) {
    for (int announced : {0, 1, 8, 9}) {
        Receiving r;
        std::vector<std::uint8_t> frame = Bytes("QM..");
        frame.insert(frame.end(), {0, 0, 0, static_cast<std::uint8_t>(announced)});
        r.Feed(frame);
        EXPECT_EQ(r.host.ends, 0) << announced;
        EXPECT_EQ(r.host.timerStarts.back(), std::chrono::milliseconds(2 * announced));
        r.Feed({0x55});
        EXPECT_EQ(r.host.ends, 1) << announced;
        EXPECT_EQ(r.FileBytes().size(), 9u) << announced;
    }
}

TEST(SerialFrameReceiver, BytesOfAnotherPortAreRefused) {
    Receiving r;
    EXPECT_EQ(r.receiver.OnRxChar('Q', 3), -1);
    EXPECT_EQ(r.receiver.ReceiveCount(), 0);
    EXPECT_EQ(r.receiver.OnRxChar('Q', 2), 1);
    EXPECT_EQ(r.receiver.ReceiveCount(), 1);
}

TEST(SerialFrameReceiver, AnnouncedLengthIsBigEndianAndSetsTheTimeOut) {
    Receiving r;
    r.Feed({'Q', 'M', 0, 0, 0, 0, 0x01, 0x2C});
    EXPECT_EQ(r.receiver.ExpectedLength(), 300);
    EXPECT_EQ(r.host.timerStarts, std::vector<std::chrono::milliseconds>{600ms});
}

}  // namespace
}  // namespace corvane
