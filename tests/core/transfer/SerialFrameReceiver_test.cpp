#include "transfer/SerialFrameReceiver.h"

#include <gtest/gtest.h>

#include <string>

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
    void RestartTimer1(std::chrono::milliseconds period) override { timerStarts.push_back(period); }
    void StopTimer1() override { ++timerStops; }
    void SendAck(const std::uint8_t* data, std::size_t length) override {
        acks.append(reinterpret_cast<const char*>(data), length);
    }
    void EndTransferOk() override { ++ends; }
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

std::vector<std::uint8_t> Frame() {
    testing::TransferZone z;
    z.points = {{1, 1, 0x8000 | 300}, {2, 1, 0x8000 | 310}};
    return testing::TransferBytes({z});  // 16 + 16 + 12 = 44 bytes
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
