#include "transfer/SerialTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TransferTestProjects.h"
#include "platform/FileUtil.h"
#include "transfer/InstrumentImage.h"
#include "transfer/SerialInstrumentSimulator.h"
#include "transfer/TransferImport.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> FrameOf(const Project& p) {
    InstrumentImage image;
    EXPECT_TRUE(InstrumentImage::FromProject(p, image));
    return image.SerialFrame();
}

struct SerialRun {
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    TransferOutcome outcome = TransferOutcome::StartFailed;
    std::vector<std::uint8_t> file;
    bool fileLeft = false;
    std::chrono::steady_clock::duration took{};

    void Transfer(SerialInstrumentSimulator& instrument) {
        ASSERT_TRUE(instrument.Open());
        instrument.Start();
        SerialTransfer transfer(notifier, dir.File("QMT_TemDataFile.tem"));
        const auto t0 = std::chrono::steady_clock::now();
        outcome = transfer.Run(1, instrument.DevicePath());
        took = std::chrono::steady_clock::now() - t0;
        fileLeft = std::filesystem::exists(transfer.FilePath());
        ReadWholeFile(transfer.FilePath(), file);
        // Give the instrument the moment it needs to see the acknowledgement.
        for (int i = 0; i < 100 && outcome == TransferOutcome::Ok && instrument.Acks() == 0; ++i) {
            std::this_thread::sleep_for(5ms);
        }
        instrument.Stop();
    }
};

TEST(SerialTransfer, ProjectFrameLineFileImportEndToEnd) {
    const Project source = testing::TransferableProject();
    const std::vector<std::uint8_t> frame = FrameOf(source);
    SerialInstrumentSimulator::Faults faults;
    faults.garbage = {'Q', 'x', 0, 'M', 'Q'};
    faults.delay = 30ms;
    SerialInstrumentSimulator instrument(frame, faults);
    SerialRun run;
    run.Transfer(instrument);

    EXPECT_EQ(run.outcome, TransferOutcome::Ok);
    EXPECT_EQ(run.notifier.Texts(), std::vector<std::string>{kTransferDoneText});
    const std::vector<std::uint8_t> received = instrument.Received();
    EXPECT_EQ(std::string(received.begin(), received.end()), "QMT1.0ok");
    EXPECT_EQ(instrument.Acks(), 1);
    EXPECT_EQ(run.file, frame);
    Project imported;
    ASSERT_EQ(ImportTransferData(run.file, imported), ImportStatus::Ok);
    testing::ExpectSameTransferredZones(source, imported);
}

TEST(SerialTransfer, ACutFrameTimesOutAfterTwoMillisecondsPerAnnouncedByte) {
    const std::vector<std::uint8_t> frame = FrameOf(testing::TransferableProject());
    const int announced = frame[6] * 256 + frame[7];
    SerialInstrumentSimulator::Faults faults;
    faults.sendOnly = 20;
    SerialInstrumentSimulator instrument(frame, faults);
    SerialRun run;
    run.Transfer(instrument);
    EXPECT_EQ(run.outcome, TransferOutcome::Cancel);
    EXPECT_EQ(run.notifier.Texts(), std::vector<std::string>{kSerialTransferFailedText});
    EXPECT_GE(run.took, std::chrono::milliseconds(2 * announced));
    EXPECT_LT(run.took, std::chrono::milliseconds(2 * announced) + 1500ms);
    EXPECT_EQ(instrument.Acks(), 0);
    EXPECT_FALSE(run.fileLeft) << "the cut frame is not kept";
}

TEST(SerialTransfer, NoAnswerFailsAfterFiveSeconds) {
    SerialInstrumentSimulator::Faults faults;
    faults.noAnswer = true;
    SerialInstrumentSimulator instrument(FrameOf(testing::TransferableProject()), faults);
    SerialRun run;
    run.Transfer(instrument);
    EXPECT_EQ(run.outcome, TransferOutcome::Cancel);
    EXPECT_EQ(run.notifier.Texts(), std::vector<std::string>{kSerialTransferFailedText});
    EXPECT_GE(run.took, 5000ms);
    EXPECT_LT(run.took, 7000ms);
    EXPECT_EQ(instrument.Requests(), 1);
    EXPECT_FALSE(run.fileLeft);
}

TEST(SerialTransfer, StartFailures) {
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    SerialTransfer noPort(notifier, dir.File("t.tem"));
    EXPECT_EQ(noPort.Run(1, "/dev/nonexistent-tty"), TransferOutcome::StartFailed);
    EXPECT_EQ(notifier.Texts(),
              std::vector<std::string>{std::string(kSerialConnectFailedText) +
                                       "\n/dev/nonexistent-tty: No such file or directory"});

    SerialInstrumentSimulator instrument(FrameOf(testing::TransferableProject()));
    ASSERT_TRUE(instrument.Open());
    testing::RecordingNotifier other;
    SerialTransfer noFile(other, "/nonexistent-dir/t.tem");
    EXPECT_EQ(noFile.Run(1, instrument.DevicePath()), TransferOutcome::StartFailed);
    EXPECT_EQ(other.Texts(),
              std::vector<std::string>{std::string(kTempFileInitFailedText) +
                                       "\n/nonexistent-dir/t.tem: No such file or directory"});
}

TEST(SerialTransfer, CancelStopsTheWait) {
    SerialInstrumentSimulator::Faults faults;
    faults.noAnswer = true;
    SerialInstrumentSimulator instrument(FrameOf(testing::TransferableProject()), faults);
    ASSERT_TRUE(instrument.Open());
    testing::RecordingNotifier notifier;
    testing::TempDir dir;
    SerialTransfer transfer(notifier, dir.File("t.tem"));
    CancelToken cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        cancel.Cancel();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(transfer.Run(1, instrument.DevicePath(), &cancel), TransferOutcome::Cancel);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    canceller.join();
    EXPECT_TRUE(notifier.Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("t.tem")));
}

}  // namespace
}  // namespace corvane
